/*
 * Drives the goods screen TF_Spxxgl, the goods dialog TF_Spxxgl_Sele and the units dialog TF_Dwgl
 * through their widgets, found by object name. MessageRecorder records messages shown and
 * questions asked and supplies queued answers, and PreviewRecorder keeps the HTML of print
 * previews. whenModalOpens registers a callback that drives a modal dialog from inside the action
 * that opens it. Results are checked in the grid, in widget state and in the database rows.
 */
#include "support/modal.h"
#include "db/money.h"
#include "db/sql.h"
#include "goods/core/catalogue.h"
#include "goods/classtree.h"
#include "goods/tf_dwgl.h"
#include "goods/tf_spxxgl.h"
#include "goods/tf_spxxgl_sele.h"
#include "support/testdb.h"
#include "ui/listgrid.h"
#include "ui/messages.h"
#include "ui/report.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTimer>
#include <functional>
#include <memory>

using namespace goods;
using db::Money;

namespace {

// Finds a descendant of parent by object name and type, giving nullptr when none matches.
template <typename T>
T *named(const QObject *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

void setText(QWidget *dialog, const char *name, const QString &text)
{
    QLineEdit *edit = named<QLineEdit>(dialog, name);
    // An ASSERT in a void helper returns only from the helper, but it still marks the test failed
    // when the widget is missing.
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
}

void click(QWidget *dialog, const char *name)
{
    QPushButton *button = named<QPushButton>(dialog, name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// The callback receives the next modal dialog, so it must be registered before the action that
// opens one.
void whenModalOpens(std::function<void(QDialog *)> drive) { onNextModal(std::move(drive)); }

QStringList codes(ui::ListGrid *grid)
{
    QStringList list;
    // Reads g_sn from each grid row in display order.
    for (int r = 0; r < grid->rowCount(); ++r) list << grid->value(r, "g_sn").toString();
    return list;
}

void addGoodsRow(const char *sn, const char *name, const char *jm, const char *classSn, int cid)
{
    // Each row gets stock 5 and g_jrkc -1, so two rows in a class total 10.00 in the print test.
    fixtureWrite("insert into cy_goods (g_sn,g_name,g_jm,gc_sn,gc_cid,g_jy,dw_name,g_kc,g_jj,g_sj,g_jrkc) "
                 "values (?,?,?,?,?,0,'瓶',?,0,0,-1)",
                 {sn, QString::fromUtf8(name), jm, classSn, cid, Money::fromInt(5).toDb()});
}

}  // namespace

class GoodsScreen : public DbTest {
protected:
    // The goods are inserted before prepare so the screen's first listing includes them: S01 under
    // class 2, and G01 and G02 under class 3.
    void SetUp() override
    {
        DbTest::SetUp();
        addGoodsRow("S01", "足底按摩", "ZDAM", "1011", 2);
        addGoodsRow("G01", "矿泉水", "KQS", "1012", 3);
        addGoodsRow("G02", "毛巾", "MJ", "1012", 3);
        screen = new TF_Spxxgl;
        screen->prepare();
        screen->show();
    }
    // The screen is deleted before the base teardown.
    void TearDown() override
    {
        delete screen;
        DbTest::TearDown();
    }
    ui::MessageRecorder messages;
    TF_Spxxgl *screen = nullptr;
};

TEST_F(GoodsScreen, ClassAndKeywordFiltersReplaceEachOther)
{
    ClassTree *tree = screen->classTree();
    EXPECT_EQ(tree->currentCid(), 1);
    EXPECT_EQ(codes(screen->grid()), QStringList({"S01", "G01", "G02"}));

    tree->selectCid(3);
    EXPECT_EQ(codes(screen->grid()), QStringList({"G01", "G02"}));
    setText(screen, "tkey", "mj");
    // Typing a keyword lists by keyword alone, and selecting a class afterwards lists by class
    // alone.
    EXPECT_EQ(codes(screen->grid()), QStringList({"G02"}));  // the keyword replaces the class
    tree->selectCid(2);
    EXPECT_EQ(codes(screen->grid()), QStringList({"S01"}));

    // Class search by the beginning of a short code.
    QLineEdit *tname = named<QLineEdit>(screen, "tname");
    tname->setText("SP");
    click(screen, "btnSearch");
    EXPECT_EQ(tree->currentCid(), 3);
    tname->setText("XYZ");
    click(screen, "btnSearch");
    // A search with no match returns the tree to the root, cid 1.
    EXPECT_EQ(tree->currentCid(), 1);
}

TEST_F(GoodsScreen, DisableFlipsTheSelectedRowsOwnState)
{
    ui::ListGrid *grid = screen->grid();
    // Rows are S01, G01 and G02, so row 1 is G01.
    grid->setCurrentRow(1);  // G01
    screen->actionDisable()->trigger();
    EXPECT_TRUE(db::bitOn(db::scalar("select g_jy from cy_goods where g_sn='G01'")));
    // Disabling the selected row also turns on chkDisp, so the row stays visible.
    EXPECT_TRUE(named<QCheckBox>(screen, "chkDisp")->isChecked());  // disabled goods now listed
    EXPECT_EQ(codes(grid), QStringList({"S01", "G01", "G02"}));

    // Another row that is enabled is disabled too, whatever the command showed before.
    grid->setCurrentRow(2);
    // The action's checked state follows the selected row, so triggering it flips that row alone.
    EXPECT_FALSE(screen->actionDisable()->isChecked());
    screen->actionDisable()->trigger();
    EXPECT_TRUE(db::bitOn(db::scalar("select g_jy from cy_goods where g_sn='G02'")));

    grid->setCurrentRow(1);
    EXPECT_TRUE(screen->actionDisable()->isChecked());
    screen->actionDisable()->trigger();
    EXPECT_FALSE(db::bitOn(db::scalar("select g_jy from cy_goods where g_sn='G01'")));
    EXPECT_TRUE(db::bitOn(db::scalar("select g_jy from cy_goods where g_sn='G02'")));

    named<QCheckBox>(screen, "chkDisp")->setChecked(false);
    // With chkDisp off, the disabled G02 drops out.
    EXPECT_EQ(codes(grid), QStringList({"S01", "G01"}));
}

TEST_F(GoodsScreen, ClassMenuCreatesRenamesAndDeletes)
{
    ClassTree *tree = screen->classTree();
    tree->selectCid(1);
    tree->actionAdd()->trigger();
    const int cid = tree->currentCid();
    // The root's new child takes cid 4 and code 1013, as in the catalogue tests.
    EXPECT_EQ(cid, 4);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("新类别"));
    EXPECT_EQ(db::getScalar("select gc_sn from cy_goodsclass where gc_cid=4"), "1013");

    // Changing the item text saves the name and its short code, while a blank name is refused and
    // the old text restored.
    tree->currentItem()->setText(0, QStringLiteral("饮料"));  // the in-place edit is confirmed
    EXPECT_EQ(db::getScalar("select gc_name from cy_goodsclass where gc_cid=4"), QStringLiteral("饮料"));
    EXPECT_EQ(db::getScalar("select gc_jm from cy_goodsclass where gc_cid=4"), "YL");
    tree->currentItem()->setText(0, "  ");
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("饮料"));

    tree->selectCid(2);
    tree->actionDelete()->trigger();
    EXPECT_EQ(messages.last(), QStringLiteral("该类别为系统内置类别，不能删除！"));

    tree->selectCid(4);
    // The first question is answered no, so the class stays; the second request asks again and the
    // class is removed.
    messages.answers = {false};
    tree->actionDelete()->trigger();
    EXPECT_TRUE(tree->itemOf(4));
    tree->actionDelete()->trigger();
    EXPECT_EQ(messages.asked, QStringList({QStringLiteral("您确定要删除当前类别吗?"), QStringLiteral("您确定要删除当前类别吗?")}));
    EXPECT_FALSE(tree->itemOf(4));
    EXPECT_FALSE(db::exists("select gc_cid from cy_goodsclass where gc_cid=4"));
}

TEST_F(GoodsScreen, DeletingGoodsChecksReceipts)
{
    ui::ListGrid *grid = screen->grid();
    fixtureWrite("insert into cy_jhd (g_sn,j_sl) values ('G01',1)");
    grid->setCurrentRow(1);
    // G01 has a receipt, so it is refused without asking; G02 is asked about and then removed.
    click(screen, "btnDele2");
    EXPECT_EQ(messages.last(), QStringLiteral("该商品已发生过业务，不能删除！"));
    grid->setCurrentRow(2);
    click(screen, "btnDele2");
    EXPECT_EQ(messages.asked, QStringList({QStringLiteral("您确定要删除该商品信息吗！")}));
    EXPECT_EQ(codes(grid), QStringList({"S01", "G01"}));
}

TEST_F(GoodsScreen, PrintShowsTheRowsOfTheFilter)
{
    ui::PreviewRecorder previews;
    screen->classTree()->selectCid(3);
    click(screen, "btnPrin");
    ASSERT_EQ(previews.shown.size(), 1);
    const QString html = previews.shown.first();
    EXPECT_TRUE(html.contains(QStringLiteral("商品类别：商品类")));
    EXPECT_TRUE(html.contains(QStringLiteral("矿泉水")));
    EXPECT_TRUE(html.contains(QStringLiteral("毛巾")));
    EXPECT_FALSE(html.contains(QStringLiteral("足底按摩")));
    EXPECT_TRUE(html.contains(QStringLiteral("商品数：2")));
    // Stock of the two items, 5 each.
    EXPECT_TRUE(html.contains(QStringLiteral("10.00")));  // stock of the two

    setText(screen, "tkey", "nothing");
    click(screen, "btnPrin");
    // A filter with no rows opens no preview.
    EXPECT_EQ(previews.shown.size(), 1);  // nothing to print
}

class GoodsDialog : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        dialog = new TF_Spxxgl_Sele;
        // prepareAdd must succeed before the dialog is shown.
        ASSERT_TRUE(dialog->prepareAdd());
        dialog->show();
    }
    void TearDown() override
    {
        delete dialog;
        DbTest::TearDown();
    }
    // Opens the class panel, selects the class in its tree and confirms.
    void chooseClass(int cid)
    {
        click(dialog, "btnClass");
        dialog->classTree()->selectCid(cid);
        click(dialog, "btnClassOk");
    }
    QString text(const char *name) const { return named<QLineEdit>(dialog, name)->text(); }

    ui::MessageRecorder messages;
    TF_Spxxgl_Sele *dialog = nullptr;
};

TEST_F(GoodsDialog, AddsGoodsAfterItsChecksAndStaysOpen)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("增加商品"));
    QComboBox *units = named<QComboBox>(dialog, "ComDw");
    // Item 0 of the unit list is the entry for adding a unit, and the current unit is the newest
    // one, 次.
    EXPECT_EQ(units->itemText(0), QStringLiteral("增加新单位..."));
    EXPECT_EQ(units->currentText(), QStringLiteral("次"));  // the newest unit
    // Service and points are disabled until their conditions hold: counted stock off, and the
    // exchange box checked.
    EXPECT_FALSE(named<QCheckBox>(dialog, "chkRgfw")->isEnabled());
    EXPECT_FALSE(named<QLineEdit>(dialog, "g_dhjf")->isEnabled());

    click(dialog, "btnSave");
    EXPECT_EQ(messages.last(), QStringLiteral("类别名称必须填写！"));

    // The root is refused as a class, so gc_name stays empty and the panel stays open.
    chooseClass(1);  // the root cannot be chosen
    EXPECT_EQ(text("gc_name"), QString());
    EXPECT_TRUE(named<QFrame>(dialog, "classPanel")->isVisible());
    chooseClass(3);
    EXPECT_EQ(text("gc_name"), QStringLiteral("商品类"));
    EXPECT_FALSE(named<QFrame>(dialog, "classPanel")->isVisible());

    click(dialog, "btnSave");
    EXPECT_EQ(messages.last(), QStringLiteral("商品编号必须填写！"));
    setText(dialog, "g_sn", "G01");
    click(dialog, "btnSave");
    EXPECT_EQ(messages.last(), QStringLiteral("商品名称必须填写！"));
    setText(dialog, "g_name", QStringLiteral("运动饮料"));
    units->setCurrentIndex(0);
    click(dialog, "btnSave");
    EXPECT_EQ(messages.last(), QStringLiteral("商品单位必须填写！"));
    units->setCurrentIndex(units->findText(QStringLiteral("瓶")));
    setText(dialog, "g_jj", "3.5");
    setText(dialog, "g_sj", "6");
    setText(dialog, "g_kc", "48");
    named<QCheckBox>(dialog, "chkDhsp")->setChecked(true);
    setText(dialog, "g_dhjf", "60");
    const int shownBefore = messages.shown.size();
    click(dialog, "btnSave");
    // No new message means the save passed every check.
    EXPECT_EQ(messages.shown.size(), shownBefore);

    QSqlQuery row = db::exec("select g_name,g_jm,dw_name,g_jj,g_sj,g_kc,g_cbj,g_dhsp,g_dhjf,gc_sn,gc_cid from cy_goods "
                             "where g_sn='G01'");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("运动饮料"));
    EXPECT_EQ(row.value(1).toString(), "YDYL");
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("瓶"));
    EXPECT_EQ(Money::fromDb(row.value(3)), *Money::parse("3.5"));
    EXPECT_EQ(Money::fromDb(row.value(4)), Money::fromInt(6));
    EXPECT_EQ(Money::fromDb(row.value(5)), Money::fromInt(48));
    // g_cbj takes the purchase price, 3.5.
    EXPECT_EQ(Money::fromDb(row.value(6)), *Money::parse("3.5"));
    EXPECT_TRUE(db::bitOn(row.value(7)));
    EXPECT_EQ(Money::fromDb(row.value(8)), Money::fromInt(60));
    EXPECT_EQ(row.value(9).toString(), "1012");
    EXPECT_EQ(row.value(10).toInt(), 3);
    row.finish();

    // Ready for the next item.
    EXPECT_TRUE(dialog->isVisible());
    // After a save the dialog stays open with its fields cleared for the next item.
    EXPECT_EQ(text("g_sn"), QString());
    EXPECT_EQ(text("gc_name"), QString());
    EXPECT_FALSE(named<QCheckBox>(dialog, "chkDhsp")->isChecked());

    // The same name again is refused before the code is looked at.
    chooseClass(3);
    setText(dialog, "g_sn", "G01");
    setText(dialog, "g_name", QStringLiteral("运动饮料"));
    click(dialog, "btnSave");
    EXPECT_EQ(messages.last(), QStringLiteral("商品名称已经存在，请重新输入！"));
    setText(dialog, "g_name", QStringLiteral("果汁"));
    click(dialog, "btnSave");
    EXPECT_EQ(messages.last(), QStringLiteral("商品编号已经存在，请重新输入！"));
}

TEST_F(GoodsDialog, GoodsWithoutStockHaveNoPriceOrStockAndMayNeedService)
{
    setText(dialog, "g_jj", "3");
    setText(dialog, "g_kc", "9");
    named<QRadioButton>(dialog, "rBjkc")->setChecked(true);
    // Switching to not counted resets purchase price and stock to 0.00, locks the price and
    // enables service.
    EXPECT_EQ(text("g_jj"), "0.00");
    EXPECT_EQ(text("g_kc"), "0.00");
    EXPECT_FALSE(named<QLineEdit>(dialog, "g_jj")->isEnabled());
    QCheckBox *service = named<QCheckBox>(dialog, "chkRgfw");
    EXPECT_TRUE(service->isEnabled());
    service->setChecked(true);
    // Returning to counted stock unchecks service and disables it again.
    named<QRadioButton>(dialog, "rKc")->setChecked(true);
    EXPECT_FALSE(service->isChecked());
    EXPECT_FALSE(service->isEnabled());
}

TEST_F(GoodsDialog, ModifyRefusesAnotherItemsCodeWithItsOwnMessage)
{
    addGoodsRow("G01", "矿泉水", "KQS", "1012", 3);
    addGoodsRow("G02", "毛巾", "MJ", "1012", 3);
    const qint64 id = db::scalar("select id from cy_goods where g_sn='G02'").toLongLong();
    dialog->hide();
    // The dialog is hidden before prepareModify loads G02's row into its fields.
    ASSERT_TRUE(dialog->prepareModify(id));
    dialog->show();
    EXPECT_EQ(text("g_sn"), "G02");
    EXPECT_EQ(text("gc_name"), QStringLiteral("商品类"));
    EXPECT_EQ(text("g_kc"), "5.00");
    EXPECT_EQ(named<QComboBox>(dialog, "ComDw")->currentText(), QStringLiteral("瓶"));
    EXPECT_FALSE(named<QCheckBox>(dialog, "chkRgfw")->isEnabled());

    setText(dialog, "g_sn", "G01");
    click(dialog, "btnSave");
    // The dialog stays open after the refusal.
    EXPECT_EQ(messages.last(), QStringLiteral("该商品已经已经存在，请重新输入！"));
    EXPECT_TRUE(dialog->isVisible());

    setText(dialog, "g_sn", "G03");
    setText(dialog, "g_name", QStringLiteral("矿泉水"));  // another item's name is accepted
    click(dialog, "btnSave");
    // A successful modify closes the dialog, unlike adding.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(db::getScalar("select g_name from cy_goods where id=?", {id}), QStringLiteral("矿泉水"));
    EXPECT_EQ(db::getScalar("select g_sn from cy_goods where id=?", {id}), "G03");
}

TEST_F(GoodsDialog, NewUnitIsAddedAndChosenThroughTheUnitsDialog)
{
    QComboBox *units = named<QComboBox>(dialog, "ComDw");
    whenModalOpens([&](QDialog *dw) {
        EXPECT_EQ(dw->windowTitle(), QStringLiteral("单位管理"));
        // Activating item 0 empties the unit list before the modal opens.
        EXPECT_EQ(units->currentIndex(), -1);  // emptied while choosing
        click(dw, "btnAdd");
        setText(dw, "tname", QStringLiteral(" 瓶 "));
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        // F5 saves the typed unit; " 瓶 " is trimmed and refused as taken, while 杯 is saved and the
        // add panel hides.
        QApplication::sendEvent(dw, &f5);
        EXPECT_EQ(messages.last(), QStringLiteral("单位名称已存在，请重新填写！"));
        setText(dw, "tname", QStringLiteral("杯"));
        QApplication::sendEvent(dw, &f5);
        EXPECT_FALSE(named<QWidget>(dw, "addPanel")->isVisible());
        click(dw, "btnOK");
    });
    // OK passes the new unit back, which becomes current and gets code 1007.
    emit units->activated(0);
    EXPECT_EQ(units->currentText(), QStringLiteral("杯"));
    EXPECT_EQ(db::getScalar("select dw_sn from cy_dw where dw_name=?", {QStringLiteral("杯")}), "1007");

    // "退出" passes nothing back and leaves the list empty.
    whenModalOpens([&](QDialog *dw) { click(dw, "btnExit"); });
    emit units->activated(0);
    EXPECT_EQ(units->currentIndex(), -1);
}

TEST_F(GoodsDialog, AUnitInUseCannotBeDeleted)
{
    addGoodsRow("G01", "矿泉水", "KQS", "1012", 3);
    TF_Dwgl *units = dialog->unitsDialog();
    whenModalOpens([&](QDialog *dw) {
        ui::ListGrid *grid = static_cast<TF_Dwgl *>(dw)->grid();
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->value(r, "dw_name").toString() == QStringLiteral("瓶")) grid->setCurrentRow(r);
        // 瓶 is refused as in use without a question, and 次 in row 0 is asked about and then
        // deleted.
        click(dw, "btnDel");
        EXPECT_EQ(messages.last(), QStringLiteral("该单位已经在使用，不能删除！"));
        grid->setCurrentRow(0);  // "次", unused
        click(dw, "btnDel");
    });
    // choose(true) runs the units dialog modally, with the callback above driving it.
    EXPECT_TRUE(units->choose(true));
    EXPECT_EQ(messages.asked, QStringList({QStringLiteral("您确定要删除该单位信息吗！")}));
    EXPECT_FALSE(db::exists("select dw_name from cy_dw where dw_name=?", {QStringLiteral("次")}));
    EXPECT_TRUE(db::exists("select dw_name from cy_dw where dw_name=?", {QStringLiteral("瓶")}));
    // After 次 is deleted the current row is 张, which becomes the chosen unit.
    EXPECT_EQ(units->chosenUnit(), QStringLiteral("张"));  // the row current after the deletion
}
