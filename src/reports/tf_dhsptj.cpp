/*
 * Lists the member points redemptions between two dates in a grid, optionally narrowed by a card
 * number or name, with sums of member points, quantity and redemption points. The constructor lays
 * out the filter row, the grid and the buttons and wires them together. activate resets the
 * filters to this month and runs search, which builds a statement with redemptionList and hands
 * its SQL and binds to the grid. The query button, F2 and a choice from the period menu all run
 * that same search, and print and export work on whatever rows the grid holds at the time.
 */
#include "reports/tf_dhsptj.h"

#include "reports/core/memberstats.h"

#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/listgrid.h"
#include "ui/periodmenu.h"
#include "ui/report.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

TF_Dhsptj::TF_Dhsptj(QWidget *parent) : ui::BaseDialog(parent)
{
    using ui::named;
    using K = ui::ColumnKind;
    setObjectName(QStringLiteral("TF_Dhsptj"));
    setWindowTitle(QStringLiteral("兑换商品统计"));
    setModal(true);
    resize(1050, 600);

    auto *filters = new QHBoxLayout;
    dates = addDatePair(filters, "tdate1", "tdate2", "btnMenu1");
    tName = named(new QLineEdit, "tName");
    auto *btnSearch = ui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch"), this, false);
    filters->addWidget(new QLabel(QStringLiteral("会员卡号或姓名：")));
    filters->addWidget(tName);
    filters->addWidget(btnSearch);
    filters->addStretch(1);

    grid_ = named(new ui::ListGrid, "cxGrid1");
    grid_->setColumns({{"hy_bh", QStringLiteral("会员卡号"), K::Text, 100},
                       {"hy_name", QStringLiteral("会员姓名"), K::Text, 80},
                       {"hy_jf", QStringLiteral("会员积分"), K::Decimal, 80},
                       {"g_sn", QStringLiteral("商品编号"), K::Text, 80},
                       {"g_name", QStringLiteral("商品名称"), K::Text, 130},
                       {"dh_rq", QStringLiteral("兑换日期"), K::Text, 155},
                       {"dh_sl", QStringLiteral("数量"), K::Integer, 60},
                       {"dh_jf", QStringLiteral("兑换积分"), K::Integer, 80},
                       {"dh_note", QStringLiteral("备注"), K::Text, 180}});
    grid_->setSums({{"hy_jf", QStringLiteral("会员积分：")},
                    {"dh_sl", QStringLiteral("数量：")},
                    {"dh_jf", QStringLiteral("兑换积分：")}});

    auto *btnExit = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit"), this, false);
    auto *btnPrint = ui::button(QStringLiteral("打印"), QStringLiteral("btnPrint"), this, false);
    auto *btnExport = ui::button(QStringLiteral("导出"), QStringLiteral("btnExport"), this, false);
    connect(btnSearch, &QPushButton::clicked, this, &TF_Dhsptj::search);
    // Picking a period from the menu beside the dates reruns the query at once, with no press of
    // the query button.
    connect(dates.menu, &ui::PeriodMenu::periodChosen, this, &TF_Dhsptj::search);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnExport, &QPushButton::clicked, this, [this] { ui::exportGrid(grid_, this); });
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        ui::GridReport report;
        report.title = QStringLiteral("兑换商品统计表");
        // The header dates are read from the date edits at print time. They match the printed rows
        // only if the edits were left unchanged after the last search.
        report.headerLines << QStringLiteral("统计日期：%1至%2")
                                  .arg(dates.from->date().toString(QStringLiteral("yyyy-MM-dd")),
                                       dates.to->date().toString(QStringLiteral("yyyy-MM-dd")));
        ui::printGrid(grid_, report, this);
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(grid_, 1);
    layout->addLayout(ui::buttonRow({btnExit, btnPrint, btnExport}));
}

void TF_Dhsptj::activate()
{
    // Each activation starts over with this month, no keyword and a fresh query, so filters from
    // an earlier visit do not carry over.
    dates.thisMonth();
    tName->clear();
    search();
}

void TF_Dhsptj::search()
{
    ui::runAction(this, [this] {
        const db::Statement s = redemptionList({dates.from->date(), dates.to->date()}, tName->text());
        grid_->setQuery(s.sql, s.binds);
    });
}

void TF_Dhsptj::keyPressEvent(QKeyEvent *event)
{
    // F2 is handled here and accepted before the base dialog sees it. Every other key falls
    // through to BaseDialog.
    if (event->key() == Qt::Key_F2) {
        search();
        event->accept();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace reports
