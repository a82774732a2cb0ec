/*
 * Builds the reminder management dialog with two tabs. The first tab lists reminders of the kind
 * chosen in comTxlx through reminderQuery, using three day counts from the session's parameters
 * and today's date, and can print or export that list. The second tab searches members into
 * gridHy, either by key and card type or by advanced criteria. Each change of current member
 * reloads that member's reminders into gridHyTx, where dialogs add, modify or delete them and the
 * lower grid refreshes after each change. Entering the second tab resets its filters and searches,
 * and F2 runs the search of whichever tab is shown.
 */
#include "reports/tf_sjtx.h"

#include "reports/core/reminders.h"
#include "reports/reminderscreens.h"

#include "members/core/cardtypes.h"
#include "members/core/memberrecords.h"
#include "members/tf_hygl_cx.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/inputrules.h"
#include "ui/keyedcombo.h"
#include "ui/listgrid.h"
#include "ui/messages.h"
#include "ui/report.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace reports {
namespace {

using K = ui::ColumnKind;

// field is read as Latin-1 and the caption as UTF-8, so the Chinese captions in the source decode
// correctly. Defaults are a text column 90 wide: col("hy_name", "会员姓名") gives Text, 90.
ui::GridColumn col(const char *field, const char *caption, K kind = K::Text, int width = 90)
{
    return {QLatin1String(field), QString::fromUtf8(caption), kind, width};
}

}  // namespace

TF_Sjtx::TF_Sjtx(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Sjtx"));
    setWindowTitle(QStringLiteral("事件提醒管理"));
    setModal(true);
    resize(1000, 620);

    // "提醒查询"
    auto *queryTab = new QWidget;
    queryTab->setObjectName(QStringLiteral("cxTab1"));
    comTxlx = ui::named(new QComboBox, "comTxlx");
    // The item order must match the ReminderQuery values, because queryReminders casts the current
    // index straight to ReminderQuery and prepare selects int(ReminderQuery::Expiry).
    comTxlx->addItems({QStringLiteral("所有提醒"), QStringLiteral("会员到期提醒"), QStringLiteral("衣柜到期提醒"),
                       QStringLiteral("生日提醒"), QStringLiteral("提醒一次"), QStringLiteral("每日提醒"),
                       QStringLiteral("每周提醒"), QStringLiteral("每月提醒")});
    auto *btnQuery = ui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnQuery"), this, false);
    auto *btnPrint = ui::button(QStringLiteral("打印"), QStringLiteral("btnPrint"), this, false);
    auto *btnExport = ui::button(QStringLiteral("导出"), QStringLiteral("btnExport"), this, false);
    auto *btnExit1 = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit1"), this, false);
    gridTx = ui::named(new ui::ListGrid, "cxGrid1");
    gridTx->setKeyField(QStringLiteral("hy_sn"));
    gridTx->setColumns({col("hy_bh", "会员卡号", K::Text, 100), col("hy_name", "会员姓名"),
                        col("hk_name", "会员卡类型"), col("hy_hjgw", "会籍顾问"), col("txlx", "提醒类型"),
                        col("txsj", "提醒时间", K::Text, 100), col("dxnote", "提醒内容", K::Text, 260)});
    auto *queryBar = new QHBoxLayout;
    queryBar->addWidget(new QLabel(QStringLiteral("请选择提醒类型：")));
    queryBar->addWidget(comTxlx);
    for (QPushButton *b : {btnQuery, btnPrint, btnExport, btnExit1}) queryBar->addWidget(b);
    queryBar->addStretch();
    auto *queryLayout = new QVBoxLayout(queryTab);
    queryLayout->addLayout(queryBar);
    queryLayout->addWidget(gridTx, 1);
    connect(btnQuery, &QPushButton::clicked, this, &TF_Sjtx::queryReminders);
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        // Printing an empty list does nothing. The printed columns are chosen and ordered here,
        // with 会籍顾问 moved to the end, apart from the grid's own order.
        if (gridTx->rowCount() == 0) return;
        ui::GridReport report;
        report.title = QStringLiteral("会员提醒查询表");
        report.columns = {{QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
                          {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                          {QStringLiteral("hk_name"), QStringLiteral("会员卡类型")},
                          {QStringLiteral("txlx"), QStringLiteral("提醒类型")},
                          {QStringLiteral("txsj"), QStringLiteral("提醒时间")},
                          {QStringLiteral("dxnote"), QStringLiteral("提醒内容")},
                          {QStringLiteral("hy_hjgw"), QStringLiteral("会籍顾问")}};
        ui::printGrid(gridTx, report, this);
    });
    connect(btnExport, &QPushButton::clicked, this, [this] { ui::exportGrid(gridTx, this); });
    connect(btnExit1, &QPushButton::clicked, this, &QDialog::reject);

    // "提醒设置"
    auto *setTab = new QWidget;
    setTab->setObjectName(QStringLiteral("cxTab2"));
    tName2 = ui::named(new QLineEdit, "tName2");
    ui::ignorePunctuation(tName2);
    comHylx = ui::named(new QComboBox, "comHylx");
    auto *btnSearch = ui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch"), this, false);
    auto *btnGjcx = ui::button(QStringLiteral("高级查询"), QStringLiteral("btnGjcx"), this, false);
    auto *btnExit2 = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit2"), this, false);
    gridHy = ui::named(new ui::ListGrid, "cxGrid2");
    gridHy->setColumns({
        col("hy_bh", "会员卡号", K::Text, 100), col("hy_name", "会员姓名"), col("hk_name", "会员类型"),
        col("hy_sex", "性别", K::Text, 40), col("hy_jrrq", "加入日期"), col("hy_kkrq", "开卡日期"),
        col("hy_dqrq", "到期日期"), col("status", "会员状态", K::Text, 60), col("hy_yxcs", "有效次数", K::Integer, 70),
        col("hy_yxts", "有效天数", K::Integer, 70), col("hy_zje", "消费总额", K::Money), col("hy_xfcs", "刷卡次数", K::Integer, 70),
        col("hy_jf", "会员积分", K::Decimal), col("hy_zhje", "卡内余额", K::Money), col("hy_mobile", "移动电话", K::Text, 100),
        col("hy_tele", "固定电话", K::Text, 100), col("hy_sr", "会员生日", K::Text, 70), col("hy_jl", "健身教练"),
        col("hy_hjgw", "会籍顾问"), col("yg_sn", "衣柜编号", K::Text, 70), col("js_name", "健身需求", K::Text, 100),
        col("hy_note", "备注说明", K::Text, 160)});
    gridHy->setSums({{QStringLiteral("hy_yxcs"), QStringLiteral("有效次数：")},
                     {QStringLiteral("hy_yxts"), QStringLiteral("有效天数：")},
                     {QStringLiteral("hy_zje"), QStringLiteral("消费总额：")},
                     {QStringLiteral("hy_xfcs"), QStringLiteral("刷卡次数：")},
                     {QStringLiteral("hy_jf"), QStringLiteral("会员积分：")},
                     {QStringLiteral("hy_zhje"), QStringLiteral("卡内余额：")}});
    gridHyTx = ui::named(new ui::ListGrid, "cxGrid3");
    gridHyTx->setColumns({col("txfs", "提醒类型"), col("tx_sj", "提醒时间", K::Text, 140),
                          col("tx_note", "提醒内容", K::Text, 360)});
    auto *btnAddTx = ui::button(QStringLiteral("增加提醒"), QStringLiteral("btnAddTx"), this, false);
    auto *btnModiTx = ui::button(QStringLiteral("修改提醒"), QStringLiteral("btnModiTx"), this, false);
    auto *btnDeleTx = ui::button(QStringLiteral("删除提醒"), QStringLiteral("btnDeleTx"), this, false);
    auto *searchBar = new QHBoxLayout;
    searchBar->addWidget(new QLabel(QStringLiteral("会员卡号或姓名：")));
    searchBar->addWidget(tName2);
    searchBar->addWidget(new QLabel(QStringLiteral("会员类型：")));
    searchBar->addWidget(comHylx);
    for (QPushButton *b : {btnSearch, btnGjcx, btnExit2}) searchBar->addWidget(b);
    searchBar->addStretch();
    auto *txBar = new QHBoxLayout;
    for (QPushButton *b : {btnAddTx, btnModiTx, btnDeleTx}) txBar->addWidget(b);
    txBar->addStretch();
    auto *lower = new QWidget;
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(gridHyTx, 1);
    lowerLayout->addLayout(txBar);
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(gridHy);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto *setLayout = new QVBoxLayout(setTab);
    setLayout->addLayout(searchBar);
    setLayout->addWidget(split, 1);
    connect(btnSearch, &QPushButton::clicked, this, &TF_Sjtx::searchMembers);
    connect(btnGjcx, &QPushButton::clicked, this, &TF_Sjtx::advancedSearch);
    connect(btnExit2, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAddTx, &QPushButton::clicked, this, &TF_Sjtx::addReminder);
    connect(btnModiTx, &QPushButton::clicked, this, &TF_Sjtx::modifyReminder);
    connect(btnDeleTx, &QPushButton::clicked, this, &TF_Sjtx::deleteReminder);
    // The lower grid follows the member selection: every row change reloads, or clears, that
    // member's reminders.
    connect(gridHy, &ui::ListGrid::currentRowChanged, this, &TF_Sjtx::showMemberReminders);
    // A modify request coming from the reminder grid itself runs the same checks and dialog as the
    // 修改提醒 button.
    connect(gridHyTx, &ui::ListGrid::modifyRequested, this, &TF_Sjtx::modifyReminder);

    cxPage = ui::named(new QTabWidget, "cxPage");
    cxPage->addTab(queryTab, QStringLiteral("提醒查询"));
    cxPage->addTab(setTab, QStringLiteral("提醒设置"));
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int index) {
        // Only entering the second tab resets its filters and searches; going back to the first
        // tab does not rerun the reminder query.
        if (index != 1) return;
        tName2->clear();
        comHylx->setCurrentIndex(0);
        searchMembers();
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxPage);
}

void TF_Sjtx::prepare()
{
    {
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentIndex(0);
    }
    // The cast relies on the comTxlx item order set in the constructor.
    comTxlx->setCurrentIndex(int(ReminderQuery::Expiry));
    // The card types are refilled with "所有类型" as item 0, then index 0 is selected.
    ui::runAction(this, [this] { ui::fillComboKeyed(comHylx, members::cardTypeItems(), QStringLiteral("所有类型")); });
    comHylx->setCurrentIndex(0);
    tName2->clear();
    // Both member grids are emptied so that rows from an earlier opening are not shown; the member
    // grid fills again when the second tab is entered.
    gridHy->clear();
    gridHyTx->clear();
    queryReminders();
}

void TF_Sjtx::queryReminders()
{
    const app::Session &s = app::session();
    // The session parameters cs_hytx, cs_ygtx and cs_srtx go through reminderDays, and the day
    // comes from db::Clock::today().
    const db::Statement statement =
        reminderQuery(ReminderQuery(comTxlx->currentIndex()),
                      reminderDays(s.params.cs_hytx, s.params.cs_ygtx, s.params.cs_srtx), db::Clock::today());
    ui::runAction(this, [&] { gridTx->setQuery(statement.sql, statement.binds); });
}

void TF_Sjtx::searchMembers()
{
    members::MemberFilter filter;
    filter.key = tName2->text();
    // typeKey is the key that fillComboKeyed stored for the chosen item, not its displayed text.
    filter.typeKey = ui::comboKey(comHylx, comHylx->currentIndex());
    runMembers(members::memberListStatement(filter));
}

void TF_Sjtx::advancedSearch()
{
    members::AdvancedCriteria criteria;
    // When askAdvancedCriteria returns false, the plain search runs with the current key and type,
    // so the member grid is still refreshed.
    if (members::askAdvancedCriteria(this, criteria))
        runMembers(members::memberListStatement(members::advancedConditions(criteria)));
    else
        searchMembers();
}

void TF_Sjtx::runMembers(const db::Statement &statement)
{
    // The member reminders are reloaded after the new member query, so the lower grid matches
    // whatever row is current afterwards or is cleared if there is none.
    ui::runAction(this, [&] { gridHy->setQuery(statement.sql, statement.binds); });
    showMemberReminders();
}

// Returns the hy_sn of gridHy's current row as text; callers treat an empty result as no member
// selected.
QString TF_Sjtx::currentSn() { return gridHy->currentValue(QStringLiteral("hy_sn")).toString(); }

void TF_Sjtx::showMemberReminders()
{
    const QString sn = currentSn();
    // With no member selected, the lower grid is cleared instead of queried.
    if (sn.isEmpty()) {
        gridHyTx->clear();
        return;
    }
    const db::Statement statement = memberReminders(sn);
    ui::runAction(this, [&] { gridHyTx->setQuery(statement.sql, statement.binds); });
}

void TF_Sjtx::addReminder()
{
    const QString sn = currentSn();
    if (sn.isEmpty()) return;
    // The lower grid refreshes only when the add dialog returns true.
    if (openReminderAdd(this, sn)) ui::runAction(this, [this] { gridHyTx->refresh(); });
}

void TF_Sjtx::modifyReminder()
{
    const QString sn = currentSn();
    // Modifying needs both a selected member and a selected reminder row; the reminder is
    // identified by its id column read as a 64-bit integer.
    if (sn.isEmpty() || gridHyTx->currentRow() < 0) return;
    if (openReminderModify(this, sn, gridHyTx->currentValue(QStringLiteral("id")).toLongLong()))
        ui::runAction(this, [this] { gridHyTx->refresh(); });
}

void TF_Sjtx::deleteReminder()
{
    if (gridHyTx->currentRow() < 0) return;
    // The id is read only after the user confirms. The refresh follows the delete in the same
    // action.
    if (!ui::askYesNo(QStringLiteral("您确定要删除当前提醒信息吗！"), this)) return;
    const qint64 id = gridHyTx->currentValue(QStringLiteral("id")).toLongLong();
    ui::runAction(this, [&] {
        // The namespace qualifier is needed because, inside this member function, an unqualified
        // deleteReminder would resolve to TF_Sjtx::deleteReminder itself.
        reports::deleteReminder(id);
        gridHyTx->refresh();
    });
}

void TF_Sjtx::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        // F2 runs the reminder query on the first tab and the member search on the second tab.
        if (cxPage->currentIndex() == 0) queryReminders();
        else searchMembers();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace reports
