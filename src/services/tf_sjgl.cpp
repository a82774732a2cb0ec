/*
 * Coaching-lesson management window with four tabs: lessons remaining with the selected row's
 * purchases beside them, purchase detail for a period, lessons taken in a period, and members by
 * coaching kind with their purchases. Each tab's search turns its filter widgets into a
 * db::Statement and hands its sql and binds to a ListGrid. On tabs 1 and 4, the upper grid's row
 * changes drive the lower grid. Entering tabs 2 to 4 resets their filters and searches at once,
 * and prepare does the same for tab 1. The buy, change, lesson and item dialogs are created on
 * first use and then reused.
 */
#include "services/tf_sjgl.h"

#include "db/clock.h"
#include "members/tf_hygl_prin.h"
#include "services/tf_sjgl_buy.h"
#include "services/tf_sjgl_change.h"
#include "services/tf_sjgl_xf.h"
#include "services/tf_sjxm.h"
#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/keyedcombo.h"
#include "ui/listgrid.h"
#include "ui/livechanges.h"
#include "ui/messages.h"
#include "ui/periodmenu.h"
#include "ui/report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace services {

namespace {

using K = ui::ColumnKind;

// Turns a UTF-8 caption literal into a QString; the captions in this file go through it.
QString text(const char *utf8) { return QString::fromUtf8(utf8); }

// Field names are read as Latin-1 and captions as UTF-8; a column given no kind or width is Text,
// 80 wide.
ui::GridColumn col(const char *field, const char *caption, K kind = K::Text, int width = 80)
{
    return {QString::fromLatin1(field), text(caption), kind, width};
}

// The purchase columns of the detail lists.
QVector<ui::GridColumn> purchaseColumns(bool withMember)
{
    // withMember inserts card number and name after the date, giving 11 columns instead of 9;
    // cxGrid12 and cxGrid42 already show one member's purchases, so they leave them out.
    QVector<ui::GridColumn> columns{col("sj_rq", "购买日期", K::Text, 130)};
    if (withMember) columns << col("hy_bh", "会员卡号") << col("hy_name", "会员姓名");
    columns << col("u_name", "教练姓名", K::Text, 90) << col("sx_name", "项目名称", K::Text, 90) << col("sj_dj", "单价", K::Money)
            << col("sj_sl", "数量", K::Integer, 50) << col("zje", "总金额", K::Money, 90) << col("sjzt", "状态", K::Text, 50)
            << col("a_name", "操作员", K::Text, 60) << col("sj_note", "备注", K::Text, 120);
    return columns;
}

// Footer totals for quantity and total amount, shared by cxGrid12, cxGrid2 and cxGrid42.
QVector<ui::GridSum> purchaseSums()
{
    return {{QStringLiteral("sj_sl"), text("数量：")}, {QStringLiteral("zje"), text("总金额：")}};
}

// Date boxes shown as yyyy-MM-dd with a calendar popup, the same format rangeLine prints.
QDateEdit *dateBox(QWidget *parent, const char *name)
{
    auto *box = ui::named(new QDateEdit(parent), name);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
    return box;
}

// A coach or item filter wide enough for its longest entry.
QComboBox *filterList(QWidget *parent, const char *name)
{
    auto *list = ui::named(new QComboBox(parent), name);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // AdjustToContents lets the box grow with its entries; 110 is only the floor.
    list->setMinimumWidth(110);
    return list;
}

QPushButton *pageButton(const char *caption, const char *name, QWidget *parent)
{
    return ui::button(text(caption), QString::fromLatin1(name), parent, false);
}

QString rangeLine(const char *caption, const QDateEdit *from, const QDateEdit *to)
{
    // Builds a report header line: the caption, then both box dates as yyyy-MM-dd, each in single
    // quotes, joined by 至.
    return text(caption) + QStringLiteral("'%1'至'%2'").arg(from->date().toString(QStringLiteral("yyyy-MM-dd")),
                                                          to->date().toString(QStringLiteral("yyyy-MM-dd")));
}

}  // namespace

TF_Sjgl::TF_Sjgl(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Sjgl"));
    setWindowTitle(text("私教管理"));
    setModal(true);
    cxPage = ui::named(new QTabWidget(this), "cxPage");

    // ---- tab 1: lessons remaining
    auto *tab1 = ui::named(new QWidget(cxPage), "cxTab1");
    tName = ui::named(new QLineEdit(tab1), "tName");
    comJl = filterList(tab1, "comJl");
    comXm = filterList(tab1, "comXm");
    auto *btnSearch1 = pageButton("查询(F2)", "btnSearch1", tab1);
    auto *filters1 = new QHBoxLayout;
    filters1->addWidget(new QLabel(text("会员卡号或姓名："), tab1));
    filters1->addWidget(tName);
    filters1->addWidget(new QLabel(text("教练姓名："), tab1));
    filters1->addWidget(comJl);
    filters1->addWidget(new QLabel(text("项目名称："), tab1));
    filters1->addWidget(comXm);
    filters1->addWidget(btnSearch1);
    filters1->addStretch();
    cxGrid11 = ui::named(new ui::ListGrid(tab1), "cxGrid11");
    cxGrid11->setKeyField(QString());
    cxGrid11->setColumns({col("hy_bh", "会员卡号", K::Text, 90), col("hy_name", "会员姓名"), col("u_name", "教练姓名"),
                          col("sx_name", "项目名称", K::Text, 100), col("sysl", "数量", K::Integer, 60)});
    cxGrid11->setSums({{QStringLiteral("sysl"), text("数量：")}});
    // The summary view asks for a custom menu instead of the default one, and the handler
    // connected below shows menu1 there.
    cxGrid11->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    cxGrid12 = ui::named(new ui::ListGrid(tab1), "cxGrid12");
    cxGrid12->setColumns(purchaseColumns(false));
    cxGrid12->setSums(purchaseSums());
    auto *grids1 = new QHBoxLayout;
    grids1->addWidget(cxGrid11, 2);
    grids1->addWidget(cxGrid12, 3);
    auto *btn_Exit = pageButton("退出", "btn_Exit", tab1);
    auto *btn_Prin = pageButton("打印", "btn_Prin", tab1);
    auto *btn_Export = pageButton("导出", "btn_Export", tab1);
    auto *btn_Gmsj = pageButton("购买私教", "btn_Gmsj", tab1);
    auto *btn_Xm = pageButton("项目管理", "btn_Xm", tab1);
    auto *btn_Sjbg = pageButton("私教变更", "btn_Sjbg", tab1);
    auto *btn_Dele2 = pageButton("删除", "btn_Dele2", tab1);
    auto *tab1Layout = new QVBoxLayout(tab1);
    tab1Layout->addLayout(filters1);
    tab1Layout->addLayout(grids1, 1);
    tab1Layout->addLayout(ui::buttonRow({btn_Gmsj, btn_Sjbg, btn_Xm, btn_Dele2, btn_Prin, btn_Export, btn_Exit}));
    // menu1's buy, change and print actions are wired to the same slots as the matching buttons.
    menu1 = new QMenu(this);
    QAction *actBuy = menu1->addAction(text("购买私教(&X)"));
    QAction *actChange = menu1->addAction(text("私教变更(&Z)"));
    QAction *actPrint = menu1->addAction(text("打印(&Y)"));
    cxPage->addTab(tab1, text("私教购买汇总"));

    // ---- tab 2: purchases of a period
    auto *tab2 = ui::named(new QWidget(cxPage), "cxTab2");
    tdate21 = dateBox(tab2, "tdate21");
    tdate22 = dateBox(tab2, "tdate22");
    // The ▼ button is handed to the PeriodMenu built below together with both date boxes; its
    // periodChosen signal reruns search2.
    auto *btnDate2 = pageButton("▼", "btnDate2", tab2);
    tName2 = ui::named(new QLineEdit(tab2), "tName2");
    comJl2 = filterList(tab2, "comJl2");
    comXm2 = filterList(tab2, "comXm2");
    auto *btnSearch2 = pageButton("查询(F2)", "btnSearch2", tab2);
    auto *filters2 = new QHBoxLayout;
    filters2->addWidget(new QLabel(text("查询日期："), tab2));
    filters2->addWidget(tdate21);
    filters2->addWidget(new QLabel(text("至"), tab2));
    filters2->addWidget(tdate22);
    filters2->addWidget(btnDate2);
    filters2->addWidget(new QLabel(text("会员卡号或姓名："), tab2));
    filters2->addWidget(tName2);
    filters2->addWidget(new QLabel(text("教练姓名："), tab2));
    filters2->addWidget(comJl2);
    filters2->addWidget(new QLabel(text("项目名称："), tab2));
    filters2->addWidget(comXm2);
    filters2->addWidget(btnSearch2);
    filters2->addStretch();
    cxGrid2 = ui::named(new ui::ListGrid(tab2), "cxGrid2");
    cxGrid2->setColumns(purchaseColumns(true));
    cxGrid2->setSums(purchaseSums());
    auto *btnExport2 = pageButton("导出", "btnExport2", tab2);
    auto *btnPrin2 = pageButton("打印", "btnPrin2", tab2);
    auto *btnExit2 = pageButton("退出", "btnExit2", tab2);
    auto *btn_Dele = pageButton("删除", "btn_Dele", tab2);
    auto *tab2Layout = new QVBoxLayout(tab2);
    tab2Layout->addLayout(filters2);
    tab2Layout->addWidget(cxGrid2, 1);
    tab2Layout->addLayout(ui::buttonRow({btn_Dele, btnPrin2, btnExport2, btnExit2}));
    period2 = new ui::PeriodMenu(tdate21, tdate22, btnDate2);
    cxPage->addTab(tab2, text("私教购买明细"));

    // ---- tab 3: lessons taken in a period
    auto *tab3 = ui::named(new QWidget(cxPage), "cxTab3");
    tdate31 = dateBox(tab3, "tdate31");
    tdate32 = dateBox(tab3, "tdate32");
    auto *btnDate3 = pageButton("▼", "btnDate3", tab3);
    comXm3 = filterList(tab3, "comXm3");
    tName3 = ui::named(new QLineEdit(tab3), "tName3");
    comJl3 = filterList(tab3, "comJl3");
    auto *btnSearch3 = pageButton("查询(F2)", "btnSearch3", tab3);
    auto *filters3 = new QHBoxLayout;
    filters3->addWidget(new QLabel(text("查询日期："), tab3));
    filters3->addWidget(tdate31);
    filters3->addWidget(new QLabel(text("至"), tab3));
    filters3->addWidget(tdate32);
    filters3->addWidget(btnDate3);
    filters3->addWidget(new QLabel(text("项目名称："), tab3));
    filters3->addWidget(comXm3);
    filters3->addWidget(new QLabel(text("会员卡号或姓名："), tab3));
    filters3->addWidget(tName3);
    filters3->addWidget(new QLabel(text("教练姓名："), tab3));
    filters3->addWidget(comJl3);
    filters3->addWidget(btnSearch3);
    filters3->addStretch();
    cxGrid3 = ui::named(new ui::ListGrid(tab3), "cxGrid3");
    cxGrid3->setColumns({col("sx_rq", "消费日期", K::Text, 130), col("hy_bh", "会员卡号"), col("hy_name", "会员名称"),
                         col("sx_sl", "消费数量", K::Integer, 60), col("u_name", "教练"),
                         col("sx_name", "项目名称", K::Text, 90), col("a_name", "操作员", K::Text, 60),
                         col("sx_note", "备注", K::Text, 140)});
    cxGrid3->setSums({{QStringLiteral("sx_sl"), text("消费数量：")}});
    auto *btnPrin3 = pageButton("打印", "btnPrin3", tab3);
    auto *btnExport3 = pageButton("导出", "btnExport3", tab3);
    auto *btnExit3 = pageButton("退出", "btnExit3", tab3);
    auto *btn_Xf = pageButton("增加消费", "btn_Xf", tab3);
    auto *tab3Layout = new QVBoxLayout(tab3);
    tab3Layout->addLayout(filters3);
    tab3Layout->addWidget(cxGrid3, 1);
    tab3Layout->addLayout(ui::buttonRow({btn_Xf, btnPrin3, btnExport3, btnExit3}));
    period3 = new ui::PeriodMenu(tdate31, tdate32, btnDate3);
    cxPage->addTab(tab3, text("私教消费"));

    // ---- tab 4: members by their coaching
    auto *tab4 = ui::named(new QWidget(cxPage), "cxTab4");
    comNr = ui::named(new QComboBox(tab4), "comNr");
    // The caption order matters, because search4 turns the selected index straight into a
    // MemberKind.
    comNr->addItems(memberKindCaptions());
    tName4 = ui::named(new QLineEdit(tab4), "tName4");
    auto *btnSearch4 = pageButton("查询(F2)", "btnSearch4", tab4);
    auto *filters4 = new QHBoxLayout;
    filters4->addWidget(comNr);
    filters4->addWidget(new QLabel(text("会员卡号或姓名："), tab4));
    filters4->addWidget(tName4);
    filters4->addWidget(btnSearch4);
    filters4->addStretch();
    cxGrid41 = ui::named(new ui::ListGrid(tab4), "cxGrid41");
    cxGrid41->setColumns({col("hy_bh", "会员卡号", K::Text, 90), col("hy_name", "会员姓名"), col("hy_sex", "性别", K::Text, 40),
                          col("hy_jrrq", "加入日期", K::Date), col("hy_kkrq", "开卡日期", K::Date),
                          col("hy_dqrq", "到期日期", K::Date), col("hy_jf", "会员积分", K::Decimal),
                          col("hy_mobile", "移动电话", K::Text, 100), col("hy_tele", "固定电话", K::Text, 90),
                          col("hy_hjgw", "会籍顾问"), col("hy_note", "备注说明", K::Text, 140)});
    // LMsg titles the lower grid with the selected member's name; memberRowChanged sets it and
    // clears it.
    LMsg = ui::named(new QLabel(tab4), "LMsg");
    cxGrid42 = ui::named(new ui::ListGrid(tab4), "cxGrid42");
    cxGrid42->setColumns(purchaseColumns(false));
    cxGrid42->setSums(purchaseSums());
    auto *btnExit4 = pageButton("退出", "btnExit4", tab4);
    auto *btnPrin4 = pageButton("打印", "btnPrin4", tab4);
    auto *btnExport4 = pageButton("导出", "btnExport4", tab4);
    auto *tab4Layout = new QVBoxLayout(tab4);
    tab4Layout->addLayout(filters4);
    tab4Layout->addWidget(cxGrid41, 3);
    tab4Layout->addWidget(LMsg);
    tab4Layout->addWidget(cxGrid42, 2);
    tab4Layout->addLayout(ui::buttonRow({btnPrin4, btnExport4, btnExit4}));
    cxPage->addTab(tab4, text("私教综合查询"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxPage);
    resize(1100, 640);

    // tabChanged reloads a tab each time it is entered; prepare silences it with loading_.
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_Sjgl::tabChanged);
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Sjgl::search1);
    connect(btnSearch2, &QPushButton::clicked, this, &TF_Sjgl::search2);
    connect(btnSearch3, &QPushButton::clicked, this, &TF_Sjgl::search3);
    connect(btnSearch4, &QPushButton::clicked, this, &TF_Sjgl::search4);
    connect(period2, &ui::PeriodMenu::periodChosen, this, &TF_Sjgl::search2);
    connect(period3, &ui::PeriodMenu::periodChosen, this, &TF_Sjgl::search3);
    // Only the upper grids of tabs 1 and 4 drive a lower grid.
    connect(cxGrid11, &ui::ListGrid::currentRowChanged, this, &TF_Sjgl::summaryRowChanged);
    connect(cxGrid41, &ui::ListGrid::currentRowChanged, this, &TF_Sjgl::memberRowChanged);
    // Lessons bought or taken here or at another desk show in every list.
    ui::followChanges(this, {db::Family::Coaching}, [this] {
        ui::refreshShownGrids({cxGrid11, cxGrid12, cxGrid2, cxGrid3, cxGrid41, cxGrid42});
    });
    // The position arrives in viewport coordinates, so it is mapped from the viewport, not from
    // the view, before the menu opens.
    connect(cxGrid11->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { menu1->exec(cxGrid11->view()->viewport()->mapToGlobal(pos)); });
    connect(actBuy, &QAction::triggered, this, &TF_Sjgl::btnGmsjClick);
    connect(actChange, &QAction::triggered, this, &TF_Sjgl::btnSjbgClick);
    connect(actPrint, &QAction::triggered, this, &TF_Sjgl::print1);
    connect(btn_Gmsj, &QPushButton::clicked, this, &TF_Sjgl::btnGmsjClick);
    connect(btn_Xm, &QPushButton::clicked, this, &TF_Sjgl::btnXmClick);
    connect(btn_Sjbg, &QPushButton::clicked, this, &TF_Sjgl::btnSjbgClick);
    connect(btn_Dele2, &QPushButton::clicked, this, &TF_Sjgl::btnDele2Click);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Sjgl::btnDeleClick);
    connect(btn_Xf, &QPushButton::clicked, this, &TF_Sjgl::btnXfClick);
    connect(btn_Prin, &QPushButton::clicked, this, &TF_Sjgl::print1);
    connect(btnPrin2, &QPushButton::clicked, this, &TF_Sjgl::print2);
    connect(btnPrin3, &QPushButton::clicked, this, &TF_Sjgl::print3);
    connect(btnPrin4, &QPushButton::clicked, this, &TF_Sjgl::print4);
    // exportOf builds one slot per grid, and an empty grid is not exported. Tab 4 exports its
    // member list, not the purchases under it.
    const auto exportOf = [this](ui::ListGrid *grid) {
        return [this, grid] {
            if (grid->rowCount() > 0) ui::exportGrid(grid, this);
        };
    };
    connect(btn_Export, &QPushButton::clicked, this, exportOf(cxGrid11));
    connect(btnExport2, &QPushButton::clicked, this, exportOf(cxGrid2));
    connect(btnExport3, &QPushButton::clicked, this, exportOf(cxGrid3));
    connect(btnExport4, &QPushButton::clicked, this, exportOf(cxGrid41));
    // Every tab's exit button closes the window with reject.
    for (QPushButton *b : {btn_Exit, btnExit2, btnExit3, btnExit4}) connect(b, &QPushButton::clicked, this, &QDialog::reject);
}

// Each of the three child dialogs is created on first use with this window as parent and then
// kept, so later calls reuse the same object and whatever state it holds.
TF_Sjgl_Buy *TF_Sjgl::buyDialog()
{
    if (!buy_) buy_ = new TF_Sjgl_Buy(this);
    return buy_;
}

TF_Sjgl_Change *TF_Sjgl::changeDialog()
{
    if (!change_) change_ = new TF_Sjgl_Change(this);
    return change_;
}

TF_Sjgl_Xf *TF_Sjgl::lessonDialog()
{
    if (!lessons_) lessons_ = new TF_Sjgl_Xf(this);
    return lessons_;
}

void TF_Sjgl::prepare()
{
    // loading_ makes tabChanged ignore the switch to the first tab, which is filled below instead;
    // tabChanged has no branch for index 0 either.
    loading_ = true;
    cxPage->setCurrentIndex(0);
    loading_ = false;
    // The first tab's coach and item lists are refilled on every prepare.
    fillFilters(comJl, comXm);
    tName->clear();
    search1();
}

void TF_Sjgl::fillFilters(QComboBox *coach, QComboBox *item)
{
    QList<db::KeyText> coaches, items;
    // Both lists are read in one action; if it fails, both are passed empty to fillComboKeyed.
    ui::runAction(this, [&] {
        coaches = coachingCoaches();
        items = coachingItems();
    });
    ui::fillComboKeyed(coach, coaches, msg::allCoaches());
    ui::fillComboKeyed(item, items, msg::allItems());
    // Index 0 is the entry that filterOf reads as no filter.
    coach->setCurrentIndex(0);
    item->setCurrentIndex(0);
}

void TF_Sjgl::tabChanged(int index)
{
    if (loading_) return;
    const QDate today = db::Clock::today();
    // Tabs 2 and 3 open on the month so far: on the 17th, the period runs from the 1st to the 17th
    // of the same month.
    const QDate monthStart(today.year(), today.month(), 1);
    // Indexes 1 and 2 share one path and pick their widgets by purchases. Every entry refills the
    // filters, resets the dates and name, and searches, so earlier choices on these tabs are
    // dropped.
    if (index == 1 || index == 2) {
        const bool purchases = index == 1;
        fillFilters(purchases ? comJl2 : comJl3, purchases ? comXm2 : comXm3);
        (purchases ? tdate21 : tdate31)->setDate(monthStart);
        (purchases ? tdate22 : tdate32)->setDate(today);
        (purchases ? tName2 : tName3)->clear();
        if (purchases)
            search2();
        else
            search3();
    } else if (index == 3) {
        // Index 3 resets the name and the member kind; index 0 keeps its last results.
        tName4->clear();
        comNr->setCurrentIndex(0);
        search4();
    }
}

// Index 0 of each combo means no filter, so only a chosen coach or item is matched, by its
// displayed text. The member text is passed even when it is empty.
OverviewFilter TF_Sjgl::filterOf(QComboBox *coach, QComboBox *item, QLineEdit *memberText) const
{
    OverviewFilter f;
    if (coach->currentIndex() > 0) f.coach = coach->currentText();
    if (item->currentIndex() > 0) f.item = item->currentText();
    f.memberText = memberText->text();
    return f;
}

void TF_Sjgl::search1()
{
    const db::Statement q = remainingSummaryQuery(filterOf(comJl, comXm, tName));
    ui::runAction(this, [&] { cxGrid11->setQuery(q.sql, q.binds); });
    // Called directly so the purchase grid follows the new summary, including being cleared when
    // the summary is empty.
    summaryRowChanged();
}

void TF_Sjgl::summaryRowChanged()
{
    if (cxGrid11->rowCount() == 0) {
        cxGrid12->clear();
        return;
    }
    const db::Statement q = memberPurchasesQuery(cxGrid11->currentValue(QStringLiteral("hy_sn")).toString(), false);
    // Only hy_sn goes into the statement, so moving between two rows of the same member yields the
    // same sql and binds, and the purchase grid is left as it is instead of being queried again.
    if (q.sql == cxGrid12->sql() && q.binds == cxGrid12->binds()) return;
    ui::runAction(this, [&] { cxGrid12->setQuery(q.sql, q.binds); });
}

void TF_Sjgl::search2()
{
    // Adds the period from the two date boxes to the shared coach, item and member filter.
    OverviewFilter f = filterOf(comJl2, comXm2, tName2);
    f.from = tdate21->date();
    f.to = tdate22->date();
    const db::Statement q = purchaseDetailQuery(f);
    ui::runAction(this, [&] { cxGrid2->setQuery(q.sql, q.binds); });
}

void TF_Sjgl::search3()
{
    OverviewFilter f = filterOf(comJl3, comXm3, tName3);
    f.from = tdate31->date();
    f.to = tdate32->date();
    const db::Statement q = lessonsTakenQuery(f);
    ui::runAction(this, [&] { cxGrid3->setQuery(q.sql, q.binds); });
}

void TF_Sjgl::search4()
{
    // currentIndex is -1 when comNr has no items, and max turns that into kind 0. The index must
    // follow memberKindCaptions' order.
    const db::Statement q = coachingMembersQuery(MemberKind(std::max(0, comNr->currentIndex())), tName4->text());
    ui::runAction(this, [&] { cxGrid41->setQuery(q.sql, q.binds); });
    memberRowChanged();
}

// Unlike summaryRowChanged, this queries again every time, even for the same member.
void TF_Sjgl::memberRowChanged()
{
    if (cxGrid41->rowCount() == 0) {
        LMsg->clear();
        cxGrid42->clear();
        return;
    }
    LMsg->setText(cxGrid41->currentValue(QStringLiteral("hy_name")).toString() + text("   购买私教记录"));
    const db::Statement q = memberPurchasesQuery(cxGrid41->currentValue(QStringLiteral("hy_sn")).toString(), false);
    ui::runAction(this, [&] { cxGrid42->setQuery(q.sql, q.binds); });
}

void TF_Sjgl::btnGmsjClick()
{
    // Only a completed purchase reloads tab 1; a cancelled dialog leaves the grids as they are.
    if (!buyDialog()->runFree()) return;
    search1();
}

void TF_Sjgl::btnXmClick()
{
    // The item editor is created on first use. After it closes, the first tab's coach and item
    // lists are refilled whatever its result; the other tabs refill theirs when they are entered.
    if (!items_) items_ = new TF_Sjxm(this);
    items_->prepare();
    items_->exec();
    fillFilters(comJl, comXm);
}

void TF_Sjgl::btnSjbgClick()
{
    // Needs a selected summary row; the change dialog gets that row's member, coach and item
    // values as text.
    if (cxGrid11->rowCount() == 0) return;
    const auto value = [this](const char *field) { return cxGrid11->currentValue(QString::fromLatin1(field)).toString(); };
    if (!changeDialog()->run(value("hy_sn"), value("hy_bh"), value("hy_name"), value("u_name"), value("sx_name"))) return;
    search1();
}

// Purchases are deleted one by one on their own tab: the operator is told so.
void TF_Sjgl::btnDele2Click()
{
    // Switching tabs runs tabChanged(1), which resets that tab's filters and period and searches
    // before the message appears.
    cxPage->setCurrentIndex(1);
    ui::showInfo(text("请在“私教购买明细”中选中要删除的购买记录，再点击该页的“删除”。"), this);
}

void TF_Sjgl::btnDeleClick()
{
    if (cxGrid2->rowCount() == 0) return;
    // The id is taken from the row that is current at the click, before the question is asked.
    const qint64 id = cxGrid2->currentValue(QStringLiteral("id")).toLongLong();
    if (!ui::askYesNo(msg::askDeletePurchase(), this)) return;
    // The result of the delete action is not checked, so both refreshes run even when it fails.
    ui::runAction(this, [&] { deletePurchase(id); });
    search2();
    search1();  // the remaining lessons of tab 1 changed with it
}

void TF_Sjgl::btnXfClick()
{
    if (!lessonDialog()->runFree()) return;
    search3();
    search1();  // the remaining lessons of tab 1 changed with it
}

void TF_Sjgl::print1()
{
    // Each report prints a chosen subset of the grid's fields with its own captions and totals; an
    // empty grid prints nothing.
    if (cxGrid11->rowCount() == 0) return;
    ui::GridReport report;
    report.title = text("购买私教汇总表");
    report.columns = {{QStringLiteral("hy_bh"), text("会员卡号")},
                      {QStringLiteral("hy_name"), text("会员姓名")},
                      {QStringLiteral("u_name"), text("教练")},
                      {QStringLiteral("sysl"), text("数量")}};
    report.sums = {{QStringLiteral("sysl"), text("数量合计：")}};
    ui::printGrid(cxGrid11, report, this);
}

void TF_Sjgl::print2()
{
    if (cxGrid2->rowCount() == 0) return;
    ui::GridReport report;
    report.title = text("会员购买私教明细表");
    // The header takes the dates from the boxes at print time, not from the last search.
    report.headerLines = {rangeLine("购买日期：", tdate21, tdate22)};
    report.columns = {{QStringLiteral("sj_rq"), text("购买日期")}, {QStringLiteral("hy_bh"), text("会员卡号")},
                      {QStringLiteral("hy_name"), text("会员姓名")}, {QStringLiteral("sjzt"), text("状态")},
                      {QStringLiteral("sj_dj"), text("单价")},      {QStringLiteral("sj_sl"), text("数量")},
                      {QStringLiteral("zje"), text("总金额")},      {QStringLiteral("a_name"), text("操作员")},
                      {QStringLiteral("u_name"), text("教练姓名")}, {QStringLiteral("sj_note"), text("备注")}};
    report.sums = {{QStringLiteral("sj_sl"), text("数量合计：")}, {QStringLiteral("zje"), text("金额合计：")}};
    ui::printGrid(cxGrid2, report, this);
}

void TF_Sjgl::print3()
{
    if (cxGrid3->rowCount() == 0) return;
    ui::GridReport report;
    report.title = text("会员消费私教记录");
    report.headerLines = {rangeLine("消费日期：", tdate31, tdate32)};
    report.columns = {{QStringLiteral("sx_rq"), text("消费日期")}, {QStringLiteral("hy_bh"), text("会员卡号")},
                      {QStringLiteral("hy_name"), text("会员姓名")}, {QStringLiteral("sx_sl"), text("消费数量")},
                      {QStringLiteral("a_name"), text("操作员")},   {QStringLiteral("u_name"), text("教练姓名")},
                      {QStringLiteral("sx_note"), text("备注")}};
    report.sums = {{QStringLiteral("sx_sl"), text("数量合计：")}};
    ui::printGrid(cxGrid3, report, this);
}

// The members of the tab's list, with the member columns the operator
// chooses in the print layout dialog.
void TF_Sjgl::print4()
{
    if (cxGrid41->rowCount() == 0) return;
    // The member print gets the list's own sql and binds, so it prints the same query the grid
    // last ran.
    members::openMemberPrint(this, {cxGrid41->sql(), cxGrid41->binds()});
}

void TF_Sjgl::keyPressEvent(QKeyEvent *event)
{
    // F2 reruns the current tab's search, and any index other than 0 to 2 falls to search4. Other
    // keys go on to BaseDialog.
    if (event->key() == Qt::Key_F2) {
        switch (cxPage->currentIndex()) {
        case 0: search1(); break;
        case 1: search2(); break;
        case 2: search3(); break;
        default: search4(); break;
        }
        event->accept();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace services
