/*
 * Shows four lists for today, one grid per tab, each with a row count in the footer: memberships
 * ending soon, locker rentals ending soon, coming birthdays and reminders due today. load reads
 * the look-ahead spans and the start-up tick box from the session parameters. It then gives each
 * grid its query and brings the first non-empty tab forward. Later changes to members, lockers or
 * reminders rerun every grid's query and update the counts. However the dialog closes, done saves
 * the tick box first.
 */
#include "reports/tf_sjtxday.h"

#include "reports/core/reminders.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "db/sql.h"
#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/listgrid.h"
#include "ui/livechanges.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace reports {
namespace {

// Every column built here is plain text, and its width is 90 unless one is given.
ui::GridColumn col(const char *field, const char *caption, int width = 90)
{
    return {QLatin1String(field), QString::fromUtf8(caption), ui::ColumnKind::Text, width};
}

}  // namespace

TF_SjtxDay::TF_SjtxDay(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_SjtxDay"));
    setWindowTitle(QStringLiteral("今日事件提醒"));
    setModal(true);
    resize(860, 500);

    // One column list per tab, in the same order as titles, countCaptions and the statements built
    // in load.
    const QVector<QVector<ui::GridColumn>> columns = {
        {col("hy_bh", "会员卡号", 100), col("hy_name", "会员姓名"), col("hk_name", "会员卡类型"),
         col("hy_hjgw", "会籍顾问"), col("txsj", "提醒时间"), col("hy_tele", "联系电话", 110),
         col("hy_mobile", "手机", 110)},
        {col("hy_bh", "会员卡号", 100), col("hy_name", "会员姓名"), col("hk_name", "会员卡类型"),
         col("yg_sn", "衣柜编号"), col("yc_end", "到期日期"), col("hy_hjgw", "会籍顾问"),
         col("hy_tele", "类型电话", 110), col("hy_mobile", "手机", 110)},
        {col("hy_bh", "会员卡号", 100), col("hy_name", "会员姓名"), col("hk_name", "会员卡类型"),
         col("txsj", "会员生日"), col("hy_hjgw", "会籍顾问"), col("hy_tele", "联系电话", 110),
         col("hy_mobile", "手机", 110)},
        {col("hy_bh", "会员卡号", 100), col("hy_name", "会员姓名"), col("hk_name", "会员卡类型"),
         col("hy_hjgw", "会籍顾问"), col("txlx", "提醒类型"), col("txsj", "提醒时间", 100),
         col("tx_note", "提醒内容", 200), col("hy_tele", "联系电话", 110), col("hy_mobile", "手机", 110)},
    };
    const QStringList titles = {QStringLiteral("会员到期提醒"), QStringLiteral("衣柜到期提醒"),
                                QStringLiteral("会员生日报警"), QStringLiteral("事件提醒")};
    const QStringList countCaptions = {QStringLiteral("会员提醒："), QStringLiteral("衣柜提醒："),
                                       QStringLiteral("生日提醒："), QStringLiteral("事件提醒：")};
    cxPage = ui::named(new QTabWidget, "cxPage");
    auto *footer = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto *grid = new ui::ListGrid;
        grid->setObjectName(QStringLiteral("cxGrid%1").arg(i + 1));
        grid->setColumns(columns[i]);
        // Each grid is keyed by hy_sn even though no column shows that field.
        grid->setKeyField(QStringLiteral("hy_sn"));
        grids << grid;
        cxPage->addTab(grid, titles[i]);
        auto *count = new QLabel(QStringLiteral("0 条"));
        count->setObjectName(QStringLiteral("lCount%1").arg(i + 1));
        counts << count;
        footer->addWidget(new QLabel(countCaptions[i]));
        footer->addWidget(count);
        footer->addSpacing(16);
    }
    chkTc = new QCheckBox(QStringLiteral("程序启动时弹出本窗口"));
    chkTc->setObjectName(QStringLiteral("chkTc"));
    footer->addStretch();
    footer->addWidget(chkTc);

    auto *btnExport = ui::button(QStringLiteral("导出"), QStringLiteral("btnExport"), this, false);
    auto *btnExit = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit"), this, false);
    connect(btnExport, &QPushButton::clicked, this, &TF_SjtxDay::btnExportClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxPage, 1);
    layout->addLayout(footer);
    layout->addLayout(ui::buttonRow({btnExport, btnExit}));
    // A reminder written, a member renewed or a locker returned elsewhere
    // changes today's lists; the tab in front stays in front.
    ui::followChanges(this, {db::Family::Members, db::Family::Lockers, db::Family::Reminders}, [this] {
        for (int i = 0; i < grids.size(); ++i) {
            try {
                // A database error on one grid skips only that grid's count update; the remaining
                // grids are still refreshed.
                grids[i]->refresh();
            } catch (const db::DbError &) {
                continue;
            }
            counts[i]->setText(QString::number(grids[i]->rowCount()) + QStringLiteral(" 条"));
        }
    });
}

void TF_SjtxDay::load()
{
    const app::Session &s = app::session();
    chkTc->setChecked(db::switchOn(s.params.cs_txck));
    // Turns the three session parameters into the look-ahead day spans for membership expiry,
    // locker end and birthdays.
    const ReminderDays days = reminderDays(s.params.cs_hytx, s.params.cs_ygtx, s.params.cs_srtx);
    const QDate today = db::Clock::today();
    ui::runAction(this, [&] {
        // The order of the statements must match the tab order, because index i feeds grids[i].
        const db::Statement statements[] = {expiringMembers(days.expiry, today), endingLockers(days.locker, today),
                                            comingBirthdays(days.birthday, today), dueReminders(today)};
        for (int i = 0; i < 4; ++i) grids[i]->setQuery(statements[i].sql, statements[i].binds);
    });
    // shown ends as the first tab that has rows. For example, counts of 0, 3, 5 and 0 give tab 1.
    // If every list is empty, shown stays -1 and tab 0 is shown.
    int shown = -1;
    for (int i = 0; i < 4; ++i) {
        const int rows = grids[i]->rowCount();
        counts[i]->setText(QString::number(rows) + QStringLiteral(" 条"));
        if (rows > 0 && shown < 0) shown = i;
    }
    cxPage->setCurrentIndex(std::max(shown, 0));
}

void TF_SjtxDay::btnExportClick()
{
    // QList::value returns nullptr for an index outside the list, such as -1 when no tab is
    // current, and then nothing is exported.
    ui::ListGrid *grid = grids.value(cxPage->currentIndex());
    if (grid) ui::exportGrid(grid, this);
}

void TF_SjtxDay::done(int result)
{
    // The tick box decides whether the window opens after the next login.
    const bool wanted = chkTc->isChecked();
    // The session copy changes only when the stored setting was written, so the two stay in
    // agreement. The base done runs either way.
    if (ui::runAction(this, [wanted] { setTodayWindowWanted(wanted); }))
        app::session().params.cs_txck = wanted ? QStringLiteral("True") : QStringLiteral("False");
    ui::BaseDialog::done(result);
}

}  // namespace reports
