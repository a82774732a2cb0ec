/*
 * Tests event types and member events through their core functions and their two dialogs. The
 * seeded types are 1001 to 1004, and new types continue the numbering. Event dates are stored at
 * midnight, and changing an event keeps its original operator. The edit dialog shows the value box
 * only for numeric types, and the type dialog refuses to delete a used type and adds a type with
 * F5. SetUp adds one member per test, and event() builds input for that member.
 */
#include "members/core/events.h"
#include "members/tf_hysj_lx.h"
#include "members/tf_hysj_sele.h"

#include "modal.h"
#include "ui/listgrid.h"
#include "ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "db/sql.h"
#include "support/testdb.h"

using namespace members;

namespace {

class EventsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        member = addMember();
    }
    // Every event built here is recorded under the operator "admin".
    EventInput event(const QString &lxSn, const QDate &date, const QString &note, qint64 value)
    {
        return {member, lxSn, date, note, value, QStringLiteral("admin")};
    }
    QString member;
};

}  // namespace

// Names are trimmed and must be unique, on add and on rename. The next new type gets code 1005,
// and a numeric flag is stored as -1.
TEST_F(EventsTest, TypeNamesStayUniqueAndCodesContinue)
{
    EXPECT_EQ(addEventType("  ", false), "类型名称必须填写！");
    EXPECT_EQ(addEventType(" 会籍赠送 ", false), "类型名称已存在，请重新填写！");
    EXPECT_EQ(addEventType(" 转介绍 ", true), "");
    EXPECT_EQ(changeEventType("1003", "推荐会员数", false), "类型名称已存在，请重新填写！");
    EXPECT_EQ(changeEventType("1003", "其他事件", true), "");
    EXPECT_EQ(queryRows("select lx_sn,lx_name,lx_val from cy_sjlx where lx_sn>='1003' order by id"),
              "1003|其他事件|-1\n1004|推荐会员数|-1\n1005|转介绍|-1");
    EXPECT_TRUE(eventTypeNumeric("1005"));
    EXPECT_FALSE(eventTypeNumeric("1001"));
}

TEST_F(EventsTest, TypeInUseCannotBeDeleted)
{
    ASSERT_EQ(addEvent(event("1002", QDate(2026, 3, 1), "", 0)), "");
    // Type 1002 holds an event, so it is refused, while unused 1001 is deleted.
    EXPECT_EQ(deleteEventType("1002"), "该类型已经在使用，不能删除！");
    EXPECT_EQ(deleteEventType("1001"), "");
    EXPECT_EQ(queryRows("select lx_sn from cy_sjlx order by id"), "1002\n1003\n1004");
}

TEST_F(EventsTest, EventsAreStoredAtMidnightAndChangedInPlace)
{
    // An empty type code is refused before anything is written.
    EXPECT_EQ(addEvent(event("", QDate(2013, 5, 1), "x", 0)), "请选择事件类型！");
    ASSERT_EQ(addEvent(event("1004", QDate(2013, 5, 1), "带来'朋友'", 3)), "");
    const qint64 id = db::scalar("select id from cy_hysj").toLongLong();
    EventInput changed = event("1003", QDate(2013, 5, 2), "改", 0);
    changed.operatorName = QStringLiteral("other");
    // changeEvent keeps the original operator: the row still shows admin although "other" was
    // passed.
    ASSERT_EQ(changeEvent(id, changed), "");
    EXPECT_EQ(queryRows("select hy_sn,lx_sn,hj_rq,hj_note,hj_val,a_name from cy_hysj"),
              member.toStdString() + "|1003|2013-05-02 00:00:00|改|0|admin");
    // Changing an event leaves the member record as a single row.
    EXPECT_EQ(queryRows("select count(*) from cy_hyxx where hy_sn='" + member + "'"), "1");
}

TEST_F(EventsTest, DialogShowsTheNumberOnlyForNumericTypes)
{
    TF_Hysj_Sele dialog;
    dialog.prepareAdd(member);
    auto *types = child<QComboBox>(&dialog, "comSjlx");
    auto *value = child<QSpinBox>(&dialog, "tval");
    EXPECT_EQ(types->currentText(), "会籍赠送");
    // The first type is not numeric, so the value box starts hidden.
    EXPECT_TRUE(value->isHidden());
    types->setCurrentIndex(types->findText("推荐会员数"));
    EXPECT_FALSE(value->isHidden());
    value->setValue(4);
    child<QDateEdit>(&dialog, "tdate1")->setDate(QDate(2013, 5, 1));
    child<QPushButton>(&dialog, "btnOK")->click();
    types->setCurrentIndex(types->findText("其他事件"));
    EXPECT_TRUE(value->isHidden());

    dialog.prepareAdd(member);
    types->setCurrentIndex(types->findText("推荐会员数"));
    value->setValue(9);
    // Switching back to a non-numeric type saves value 0, even though 9 had been typed.
    types->setCurrentIndex(types->findText("其他事件"));
    child<QPushButton>(&dialog, "btnOK")->click();
    EXPECT_EQ(queryRows("select lx_sn,hj_rq,hj_val,a_name from cy_hysj order by id"),
              "1004|2013-05-01 00:00:00|4|admin\n1003|2026-03-15 00:00:00|0|admin");
}

TEST_F(EventsTest, TypeDialogRefusesAUsedTypeAndAddsWithF5)
{
    ASSERT_EQ(addEvent(event("1001", QDate(2026, 3, 1), "", 0)), "");
    ui::MessageRecorder messages;
    TF_Hysj_Lx dialog;
    dialog.prepare();
    dialog.show();
    auto *grid = child<ui::ListGrid>(&dialog, "grid");
    grid->setCurrentRow(0);
    child<QPushButton>(&dialog, "btnDele")->click();
    EXPECT_EQ(messages.last(), "该类型已经在使用，不能删除！");
    child<QPushButton>(&dialog, "btnAdd")->click();
    child<QLineEdit>(&dialog, "tname")->setText("续卡");
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // F5 saves the name typed after pressing Add. The grid grows from 4 to 5 rows and the new type
    // gets code 1005.
    QApplication::sendEvent(&dialog, &f5);
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(queryRows("select lx_sn,lx_name from cy_sjlx order by id desc limit 1"), "1005|续卡");
}
