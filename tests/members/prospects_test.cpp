/*
 * Tests the prospect helpers and the prospect list window on the test database. addProspect and
 * changeProspect return an empty string on success, or else the message shown to the user.
 * prospectQuery builds a statement that the local names helper runs, reading yx_name in result
 * order. The list window's export button and printing follow the current role's rights.
 */
#include "members/core/prospects.h"
#include "members/tf_yxhy.h"

#include "app/core/session.h"
#include "modal.h"
#include "ui/listgrid.h"
#include "ui/report.h"

#include <QPushButton>

#include "db/sql.h"
#include "support/testdb.h"

#include <QSqlQuery>

using namespace members;

namespace {

// Runs a statement with its binds and collects yx_name from each row in order.
QStringList names(const db::Statement &statement)
{
    QStringList out;
    QSqlQuery q = db::exec(statement.sql, statement.binds);
    while (q.next()) out << q.value(QStringLiteral("yx_name")).toString();
    return out;
}

}  // namespace

TEST_F(DbTest, ProspectsAreCleanedAndNamesStayUnique)
{
    // A name made only of spaces counts as empty.
    EXPECT_EQ(addProspect({"  ", "", "", "", ""}, "2026-03-15 10:00:00"), "会员姓名必须填写！");
    // Fields are trimmed, and a straight quote in the name is stored as a full-width one, as the
    // row read back below shows.
    ASSERT_EQ(addProspect({" 王'小二 ", " 139 ", "路%1", "", "小李"}, "2026-03-15 10:00:00"), "");
    // The duplicate check cleans the name the same way, so the straight-quote spelling matches the
    // stored one.
    EXPECT_EQ(addProspect({"王'小二", "", "", "", ""}, "2026-03-15 11:00:00"), "员工姓名已存在，请重新填写！");
    ASSERT_EQ(addProspect({"李雷", "", "", "", ""}, "2026-03-15 11:00:00"), "");
    const qint64 first = db::scalar("select min(id) from cy_yxhy").toLongLong();
    EXPECT_EQ(changeProspect(first, {"李雷", "", "", "", ""}), "会员姓名不能重复，请重新填写！");
    // Changing a prospect keeps the time it was added.
    EXPECT_EQ(changeProspect(first, {"王'小二", "138", "", "来过", "小李"}), "");
    EXPECT_EQ(queryRows("select yx_name,yx_tele,yx_address,yx_note,yx_hjgw,yx_rq from cy_yxhy order by id limit 1"),
              "王‘小二|138||来过|小李|2026-03-15 10:00:00");
    deleteProspect(first);
    EXPECT_EQ(queryRows("select yx_name from cy_yxhy"), "李雷");
}

TEST_F(DbTest, ProspectPeriodTakesTheWholeLastDayAndTheNameKey)
{
    struct Row { const char *name; const char *at; };
    for (const Row &r : {Row{"早", "2026-02-28 23:59:59"}, Row{"初", "2026-03-01 00:00:00"},
                         Row{"末", "2026-03-15 23:59:59"}, Row{"晚", "2026-03-16 00:00:00"},
                         Row{"初二", "2026-03-02 08:00:00"}})
        ASSERT_EQ(addProspect({r.name, "", "", "", ""}, r.at), "");
    // The end date includes its whole day up to 23:59:59 and stops before the next midnight; 02-28
    // falls outside the start.
    EXPECT_EQ(names(prospectQuery(QDate(2026, 3, 1), QDate(2026, 3, 15), "")), QStringList({"初二", "末", "初"}));
    // The key is trimmed and matches any name containing it.
    EXPECT_EQ(names(prospectQuery(QDate(2026, 3, 1), QDate(2026, 3, 15), " 初 ")), QStringList({"初二", "初"}));
    // A percent sign is matched literally, so it finds nothing.
    EXPECT_EQ(names(prospectQuery(QDate(2026, 3, 1), QDate(2026, 3, 15), "%")), QStringList());
}

TEST_F(DbTest, ProspectListFollowsTheRightsOfExportAndPrint)
{
    ASSERT_EQ(addProspect({"李雷", "139", "", "", ""}, "2026-03-15 09:00:00"), "");
    // The last of twenty characters in the role's hyxf string is set to 1 or 0, while the first
    // nineteen stay 1.
    const auto printed = [](bool right) {
        fixtureWrite(QStringLiteral("update cy_role set hyxf=? where r_sn=?"),
                     {QString(19, QLatin1Char('1')) + (right ? "1" : "0"), app::session().currentRole});
        ui::PreviewRecorder previews;
        TF_Yxhy list;
        list.activate();
        EXPECT_EQ(child<ui::ListGrid>(&list, "grid")->rowCount(), 1);
        EXPECT_EQ(child<QPushButton>(&list, "btn_Export")->isEnabled(), right);
        list.printClick();
        return previews.shown;
    };
    // Without that right, printing shows no preview.
    EXPECT_TRUE(printed(false).isEmpty());
    const QStringList shown = printed(true);
    ASSERT_EQ(shown.size(), 1);
    for (const char *text : {"意向客户记录", "联系电话", "增加时间", "李雷", "139", "2026-03-15 09:00:00"})
        EXPECT_TRUE(shown.first().contains(QString::fromUtf8(text))) << text;
}
