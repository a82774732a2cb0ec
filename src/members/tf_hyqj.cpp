/*
 * Lists member leaves for a date range and a card-number-or-name key, and offers recording, ending
 * early, deleting, exporting and printing them. The two date edits and the key feed
 * leaveListQuery, whose statement the grid runs; a period chosen in the menu, the 查询 button and F2
 * all rerun search. The constructor sets no period and runs no query, so activate must be called
 * before the dialog is used. Each action on a leave reads the current grid row, checks a rule from
 * the leave module, opens the matching dialog or deletes, and then refreshes the grid.
 */
#include "members/tf_hyqj.h"

#include "members/core/leave.h"
#include "members/screens.h"

#include "db/clock.h"
#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/inputrules.h"
#include "ui/listgrid.h"
#include "ui/messages.h"
#include "ui/periodmenu.h"
#include "ui/report.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace members {

TF_Hyqj::TF_Hyqj(QWidget *parent) : ui::BaseDialog(parent)
{
    using ui::named;
    using K = ui::ColumnKind;
    setObjectName(QStringLiteral("TF_Hyqj"));
    setWindowTitle(QStringLiteral("会员请假管理"));
    setModal(true);
    resize(1000, 600);

    tdate11 = named(new QDateEdit, "tdate11");
    tdate12 = named(new QDateEdit, "tdate12");
    for (QDateEdit *edit : {tdate11, tdate12}) {
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
    }
    btnMenu1 = named(new QToolButton, "btnMenu1");
    btnMenu1->setText(QStringLiteral("▼"));
    // The menu is given both date edits, and its periodChosen signal searches at once, without a
    // press of 查询.
    periodMenu = new ui::PeriodMenu(tdate11, tdate12, btnMenu1);
    connect(periodMenu, &ui::PeriodMenu::periodChosen, this, &TF_Hyqj::search);
    tName = named(new QLineEdit, "tName");
    ui::ignorePunctuation(tName);
    auto *btnSearch1 = ui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch1"), this, false);
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Hyqj::search);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("查询日期：")));
    filters->addWidget(tdate11);
    filters->addWidget(new QLabel(QStringLiteral("至")));
    filters->addWidget(tdate12);
    filters->addWidget(btnMenu1);
    filters->addWidget(new QLabel(QStringLiteral("会员卡号或姓名：")));
    filters->addWidget(tName);
    filters->addWidget(btnSearch1);
    filters->addStretch(1);

    grid_ = named(new ui::ListGrid, "cxGrid1");
    grid_->setColumns({{"hy_bh", QStringLiteral("会员卡号"), K::Text, 100},
                       {"hy_name", QStringLiteral("会员姓名"), K::Text, 80},
                       {"hk_name", QStringLiteral("会员卡类型"), K::Text, 90},
                       {"hy_tele", QStringLiteral("联系电话"), K::Text, 100},
                       {"hq_qjrq", QStringLiteral("登记日期"), K::Text, 90},
                       {"hq_begin", QStringLiteral("开始日期"), K::Text, 90},
                       {"hq_end", QStringLiteral("结束日期"), K::Text, 90},
                       {"hq_ts", QStringLiteral("请假天数"), K::Integer, 70},
                       {"hy_hjgw", QStringLiteral("会籍顾问"), K::Text, 80},
                       {"a_name", QStringLiteral("操作员"), K::Text, 70},
                       {"hq_note", QStringLiteral("备注"), K::Text, 200}});

    auto *btn_Add = ui::button(QStringLiteral("增加"), QStringLiteral("btn_Add"), this, false);
    auto *btn_Xj = ui::button(QStringLiteral("销假"), QStringLiteral("btn_Xj"), this, false);
    auto *btn_Dele = ui::button(QStringLiteral("删除"), QStringLiteral("btn_Dele"), this, false);
    auto *btn_Export = ui::button(QStringLiteral("导出"), QStringLiteral("btn_Export"), this, false);
    auto *btn_Print = ui::button(QStringLiteral("打印"), QStringLiteral("btn_Print"), this, false);
    auto *btn_Exit = ui::button(QStringLiteral("退出"), QStringLiteral("btn_Exit"), this, false);
    connect(btn_Add, &QPushButton::clicked, this, &TF_Hyqj::add);
    connect(btn_Xj, &QPushButton::clicked, this, &TF_Hyqj::endEarly);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Hyqj::remove);
    connect(btn_Export, &QPushButton::clicked, this, [this] { ui::exportGrid(grid_, this); });
    // Printing uses the grid's rows as shown and adds the searched period, both dates as
    // yyyy-MM-dd, as a header line under the window title.
    connect(btn_Print, &QPushButton::clicked, this, [this] {
        ui::GridReport report;
        report.title = windowTitle();
        report.headerLines << QStringLiteral("查询日期：%1至%2")
                                  .arg(tdate11->date().toString(QStringLiteral("yyyy-MM-dd")),
                                       tdate12->date().toString(QStringLiteral("yyyy-MM-dd")));
        ui::printGrid(grid_, report, this);
    });
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btn_Add, btn_Xj, btn_Dele, btn_Export, btn_Print, btn_Exit}) buttons->addWidget(b);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(filters);
    // Stretch factor 1 gives the grid all the extra height of the dialog.
    layout->addWidget(grid_, 1);
}

void TF_Hyqj::activate()
{
    tName->clear();
    const QDate today = db::Clock::today();
    // The period runs from the first of the current month to today; on the 17th, for example, it
    // covers days 1 to 17.
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    search();
}

void TF_Hyqj::search()
{
    ui::runAction(this, [this] {
        const db::Statement query = leaveListQuery(tName->text(), tdate11->date(), tdate12->date());
        grid_->setQuery(query.sql, query.binds);
    });
}

void TF_Hyqj::add()
{
    // An empty member sn opens the leave dialog with card entry and the picker available; the grid
    // is refreshed only when a leave was recorded.
    if (openLeaveAdd(this, QString())) grid_->refresh();
}

void TF_Hyqj::endEarly()
{
    // A current row below zero means nothing is selected, which includes an empty grid.
    if (grid_->currentRow() < 0) return;
    // Whether the leave can end early is decided from the stored end date text; otherwise
    // leavemsg::over is shown and no dialog opens.
    if (!leaveCanEndEarly(grid_->currentValue(QStringLiteral("hq_end")).toString())) {
        ui::showInfo(leavemsg::over, this);
        return;
    }
    if (openLeaveEnd(this, grid_->currentValue(QStringLiteral("id")).toLongLong())) grid_->refresh();
}

void TF_Hyqj::remove()
{
    if (grid_->currentRow() < 0) return;
    // A leave that has already begun, judged by its begin date, cannot be deleted.
    if (!leaveCanBeDeleted(grid_->currentValue(QStringLiteral("hq_begin")).toString())) {
        ui::showInfo(leavemsg::started, this);
        return;
    }
    if (!ui::askYesNo(leavemsg::askDelete, this)) return;
    // Member sn and leave id are read before the delete, because the refresh inside the action
    // replaces the rows.
    const QString hySn = grid_->currentValue(QStringLiteral("hy_sn")).toString();
    const qint64 id = grid_->currentValue(QStringLiteral("id")).toLongLong();
    // deleteLeave can still report the leave as Started; its message then goes back to runAction
    // to show, and the grid is refreshed in both outcomes.
    ui::runAction(this, [&]() -> QString {
        const LeaveDeletion done = deleteLeave(hySn, id);
        grid_->refresh();
        return done == LeaveDeletion::Started ? leavemsg::started : QString();
    });
}

void TF_Hyqj::keyPressEvent(QKeyEvent *event)
{
    // F2 searches from anywhere in the dialog, as the button caption promises; all other keys, Esc
    // included, go to the base dialog.
    if (event->key() == Qt::Key_F2) {
        search();
        event->accept();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace members
