#include "admin/tf_xtcs.h"
#include "admintest.h"
#include "app/core/session.h"
#include "db/sql.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>

namespace {

class XtcsTest : public DbTest {
protected:
    static int count(const QString &table)
    {
        return db::scalar(QStringLiteral("select count(*) from ") + table).toInt();
    }
    static QStringList parameterBoxes()
    {
        return {QStringLiteral("tMfje"), QStringLiteral("tJsrjf"), QStringLiteral("tDhjf"), QStringLiteral("tDhts"),
                QStringLiteral("tSrtx"), QStringLiteral("tHytx"), QStringLiteral("tYgtx"), QStringLiteral("tYgje")};
    }
    static QStringList parameterChecks()
    {
        return {QStringLiteral("chkMhcx"), QStringLiteral("chkQcxx"), QStringLiteral("chkTcsk"),
                QStringLiteral("chkLkcxs"), QStringLiteral("chkYgky"), QStringLiteral("chkTxck")};
    }
};

TEST_F(XtcsTest, ActivationShowsTheStoredSettings)
{
    fixtureWrite(QStringLiteral("update cy_xtcs set cs_ygje=125000"));
    admin::TF_Xtcs dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("系统设置"));
    EXPECT_EQ(child<QTabWidget>(&dialog, "cxPageControl")->currentIndex(), 0);
    EXPECT_EQ(child<QLineEdit>(&dialog, "tjc")->text(), QStringLiteral("澄川公司"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "tHytx")->text(), QStringLiteral("30"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "tYgje")->text(), QStringLiteral("12.5"));
    EXPECT_TRUE(child<QCheckBox>(&dialog, "chkMhcx")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&dialog, "chkQcxx")->isChecked());
    EXPECT_EQ(child<QLineEdit>(&dialog, "pp_khs")->text(), QStringLiteral("6"));
    EXPECT_EQ(child<QComboBox>(&dialog, "comDyfs")->currentText(), QStringLiteral("58mm"));
    EXPECT_FALSE(child<QGroupBox>(&dialog, "chkDyxp")->isChecked());
    EXPECT_EQ(child<QCheckBox>(&dialog, "chk01")->text(), QStringLiteral("所有会员信息"));

    // The late fee is editable only while lockers do not free themselves.
    auto *ygky = child<QCheckBox>(&dialog, "chkYgky");
    auto *ygje = child<QLineEdit>(&dialog, "tYgje");
    EXPECT_TRUE(ygky->isChecked());
    EXPECT_FALSE(ygje->isEnabled());
    ygky->click();
    EXPECT_TRUE(ygje->isEnabled());
    ygky->click();
    EXPECT_FALSE(ygje->isEnabled());
}

TEST_F(XtcsTest, ParameterBoxesTakeOnlyDigitsUpToTheirLength)
{
    admin::TF_Xtcs dialog;
    dialog.show();
    struct Case {
        const char *box;
        QString typed, kept;
    };
    const QList<Case> cases = {
        {"tMfje", "12a345", "1234"}, {"tDhts", "1x234", "123"},  {"tHytx", "-45.6", "456"},
        {"tYgje", "12.345", "12.34"}, {"tYgje", "1.2.3", "1.23"}, {"pp_khs", "1a23", "12"},
        {"pp_fs", "12345", "123"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        auto *box = child<QLineEdit>(&dialog, c.box);
        box->setEnabled(true);
        box->clear();
        typeInto(box, c.typed);
        EXPECT_EQ(box->text(), c.kept);
    }
}

TEST_F(XtcsTest, EmptyParameterBoxesStoreZerosAndTheSessionFollows)
{
    ui::MessageRecorder messages;
    admin::TF_Xtcs dialog;
    dialog.show();
    for (const QString &name : parameterBoxes()) dialog.findChild<QLineEdit *>(name)->clear();
    for (const QString &name : parameterChecks()) dialog.findChild<QCheckBox *>(name)->setChecked(false);
    child<QPushButton>(&dialog, "btnOK2")->click();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("保存成功！")});

    ASSERT_EQ(count(QStringLiteral("cy_xtcs")), 1);
    QSqlQuery q = db::exec(QStringLiteral("select * from cy_xtcs"));
    ASSERT_TRUE(q.next());
    for (int c = 0; c < q.record().count(); ++c) {
        if (q.record().fieldName(c) == QStringLiteral("id")) continue;
        SCOPED_TRACE(q.record().fieldName(c).toStdString());
        EXPECT_FALSE(q.value(c).isNull());
        EXPECT_EQ(q.value(c).toInt(), 0);
    }
    EXPECT_EQ(app::session().params.cs_hytx, QStringLiteral("0"));
    EXPECT_EQ(app::session().params.cs_mhcx, QStringLiteral("False"));
}

TEST_F(XtcsTest, TypedParametersAreStoredAndReloaded)
{
    ui::MessageRecorder messages;
    admin::TF_Xtcs dialog;
    dialog.show();
    child<QLineEdit>(&dialog, "tMfje")->setText(QStringLiteral("20"));
    child<QCheckBox>(&dialog, "chkYgky")->setChecked(false);
    child<QLineEdit>(&dialog, "tYgje")->setText(QStringLiteral("2.5"));
    child<QCheckBox>(&dialog, "chkTcsk")->setChecked(true);
    // F5 runs the "确定" of the page shown.
    child<QTabWidget>(&dialog, "cxPageControl")->setCurrentIndex(1);
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &f5);
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("保存成功！")});
    EXPECT_EQ(db::getScalar(QStringLiteral("select cs_mfje from cy_xtcs")), QStringLiteral("20"));
    EXPECT_EQ(db::getScalar(QStringLiteral("select cs_ygje from cy_xtcs")), QStringLiteral("25000"));
    EXPECT_EQ(app::session().params.cs_mfje, QStringLiteral("20"));
    EXPECT_EQ(app::session().params.cs_tcsk, QStringLiteral("True"));
    dialog.hide();
    dialog.show();
    EXPECT_EQ(child<QLineEdit>(&dialog, "tYgje")->text(), QStringLiteral("2.5"));
    EXPECT_TRUE(child<QLineEdit>(&dialog, "tYgje")->isEnabled());
}

TEST_F(XtcsTest, AFailingSaveKeepsTheOldParameters)
{
    refuseWrites(QStringLiteral("refuse"), QStringLiteral("before insert"), QStringLiteral("cy_xtcs"), QStringLiteral("locked"));
    ui::MessageRecorder messages;
    admin::TF_Xtcs dialog;
    dialog.show();
    child<QLineEdit>(&dialog, "tMfje")->setText(QStringLiteral("99"));
    child<QPushButton>(&dialog, "btnOK2")->click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("locked")));
    EXPECT_EQ(count(QStringLiteral("cy_xtcs")), 1);
    EXPECT_EQ(db::getScalar(QStringLiteral("select cs_mfje from cy_xtcs")), QStringLiteral("10"));
}

TEST_F(XtcsTest, PrintPageStoresDefaultsForEmptyCounts)
{
    ui::MessageRecorder messages;
    admin::TF_Xtcs dialog;
    dialog.show();
    child<QGroupBox>(&dialog, "chkDyxp")->setChecked(true);
    child<QComboBox>(&dialog, "comDyfs")->setCurrentIndex(1);
    child<QLineEdit>(&dialog, "pp_bt1")->setText(QStringLiteral("  瑜伽会所 "));
    child<QLineEdit>(&dialog, "pp_khs")->setText(QStringLiteral(" "));
    child<QLineEdit>(&dialog, "pp_fs")->clear();
    child<QPushButton>(&dialog, "btnOK3")->click();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("保存成功！")});
    ASSERT_EQ(count(QStringLiteral("cy_print")), 1);
    QSqlQuery q = db::exec(QStringLiteral("select pp_khs,pp_fs,pp_dyxp,pp_dyfs,pp_bt1,pp_bt2,pp_dyj,pp_bzxx from cy_print"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("5"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("1"));
    EXPECT_NE(q.value(2).toInt(), 0);
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("瑜伽会所"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("欢迎惠顾"));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("0"));
    EXPECT_EQ(q.value(7).toInt(), 0);  // reserved: not carried over from the seed row
}

TEST_F(XtcsTest, CompanyPageValidatesAndCreatesAMissingRow)
{
    ui::MessageRecorder messages;
    admin::TF_Xtcs dialog;
    dialog.show();
    child<QLineEdit>(&dialog, "tjc")->setText(QStringLiteral("  "));
    child<QPushButton>(&dialog, "btnOK1")->click();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("公司信息必须填写！")});
    EXPECT_EQ(db::getScalar(QStringLiteral("select c_jc from cy_company")), QStringLiteral("澄川公司"));

    fixtureWrite(QStringLiteral("delete from cy_company"));
    child<QLineEdit>(&dialog, "tname")->setText(QStringLiteral(" 莲花瑜伽有限公司 "));
    child<QLineEdit>(&dialog, "tjc")->setText(QStringLiteral("莲花瑜伽"));
    child<QLineEdit>(&dialog, "ttele")->setText(QStringLiteral("010-1234"));
    child<QPushButton>(&dialog, "btnOK1")->click();
    EXPECT_EQ(messages.last(), QStringLiteral("保存成功！"));
    ASSERT_EQ(count(QStringLiteral("cy_company")), 1);
    EXPECT_EQ(db::getScalar(QStringLiteral("select c_name from cy_company")), QStringLiteral("莲花瑜伽有限公司"));
    EXPECT_EQ(db::getScalar(QStringLiteral("select c_tele from cy_company")), QStringLiteral("010-1234"));
    EXPECT_EQ(app::session().params.companyShort, QStringLiteral("莲花瑜伽"));
}

TEST_F(XtcsTest, ZeroingStockKeepsTheGoods)
{
    fixtureWrite(QStringLiteral("insert into cy_goods (g_sn,g_name,g_kc) values ('1001','矿泉水',120000)"));
    ui::MessageRecorder messages;
    admin::TF_Xtcs dialog;
    dialog.show();
    child<QCheckBox>(&dialog, "chk13")->setChecked(true);
    child<QPushButton>(&dialog, "btnOK4")->click();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("数据清理完成！")});
    EXPECT_TRUE(messages.asked.isEmpty());
    EXPECT_EQ(count(QStringLiteral("cy_goods")), 2);
    EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_goods where g_kc<>0")), QStringLiteral("0"));
}

TEST_F(XtcsTest, SelectAllCoversTheMemberSideAndGoodsTickedByHand)
{
    addMember(TestMember().sn(QStringLiteral("100001")));
    fixtureWrite(QStringLiteral("insert into cy_hysk (hy_sn) values ('100001')"));
    fixtureWrite(QStringLiteral("insert into cy_goods (g_sn,g_name) values ('1001','矿泉水')"));
    fixtureWrite(QStringLiteral("insert into cy_user (u_sn,u_name) values ('100002','小李')"));
    ui::MessageRecorder messages;
    admin::TF_Xtcs dialog;
    dialog.show();
    child<QCheckBox>(&dialog, "chkAll")->click();
    for (int i = 1; i <= 17; ++i) {
        const QString name = QStringLiteral("chk%1").arg(i, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(dialog.findChild<QCheckBox *>(name)->isChecked(), i <= 11) << name.toStdString();
    }
    child<QCheckBox>(&dialog, "chk12")->setChecked(true);
    child<QPushButton>(&dialog, "btnOK4")->click();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("数据清理完成！")});
    EXPECT_EQ(count(QStringLiteral("cy_hyxx")), 0);
    EXPECT_EQ(count(QStringLiteral("cy_hysk")), 0);
    EXPECT_EQ(db::getScalar(QStringLiteral("select g_sn from cy_goods")), QStringLiteral("000000"));
    EXPECT_EQ(count(QStringLiteral("cy_goods")), 1);
    EXPECT_EQ(count(QStringLiteral("cy_user")), 2);  // not ticked

    // Nothing ticked still reports the clean-up as done.
    messages.clear();
    dialog.hide();
    dialog.show();
    EXPECT_FALSE(child<QCheckBox>(&dialog, "chkAll")->isChecked());
    child<QCheckBox>(&dialog, "chk12")->setChecked(false);
    child<QPushButton>(&dialog, "btnOK4")->click();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("数据清理完成！")});
}

TEST_F(XtcsTest, OnlyAdminMayInitialise)
{
    fixtureWrite(QStringLiteral("insert into cy_admin (a_sn,a_name,r_sn) values ('100002','bob','100001')"));
    fixtureWrite(QStringLiteral("update cy_xtcs set cs_hytx=7"));
    app::session().currentOperator = QStringLiteral("bob");
    ui::MessageRecorder messages;
    admin::TF_Xtcs dialog;
    dialog.show();
    child<QCheckBox>(&dialog, "chk13")->setChecked(true);
    child<QCheckBox>(&dialog, "chkClear")->setChecked(true);
    child<QPushButton>(&dialog, "btnOK4")->click();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("必须是admin用户才能进行此操作！")});
    EXPECT_TRUE(messages.asked.isEmpty());
    EXPECT_EQ(count(QStringLiteral("cy_admin")), 2);

    app::session().currentOperator = QStringLiteral("admin");
    messages.clear();
    messages.answers = {false};
    child<QPushButton>(&dialog, "btnOK4")->click();
    EXPECT_EQ(messages.asked, QStringList{QStringLiteral("您的操作将删除所有数据，并且无法恢复，确认继续吗？")});
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(count(QStringLiteral("cy_admin")), 2);

    messages.clear();
    messages.answers = {true};
    child<QPushButton>(&dialog, "btnOK4")->click();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("数据库初始化完成！")});
    EXPECT_EQ(count(QStringLiteral("cy_admin")), 1);
    EXPECT_EQ(db::getScalar(QStringLiteral("select cs_hytx from cy_xtcs")), QStringLiteral("30"));
    EXPECT_EQ(app::session().params.cs_hytx, QStringLiteral("30"));
}

}  // namespace
