/*
 * Checks the date range each period choice yields and the menu that applies it to a pair of boxes.
 * The first test calls periodRange directly with fixed "today" dates. The second pins the shared
 * clock, builds a PeriodMenu over a date edit and a line edit, and checks the action order and
 * texts, what a triggered entry writes into both boxes, the periodChosen signal, and retargeting
 * through setTargets. The clock is fixed at the start and set back with setSystem at the end, so
 * tests that run later see the system time again.
 */
#include "ui/periodmenu.h"

#include "db/clock.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

using ui::Period;

TEST(PeriodMenu, RangesOfEveryPeriod)
{
    struct Case {
        const char *today;
        Period period;
        const char *from, *to;
    };
    // The later cases probe the edges of months. 2024 is a leap year, so its previous month ends
    // on the 29th. January wraps to December of the year before. On 31 March the previous month
    // still ends on 28 February. LastSevenDays spans eight calendar days inclusive, from the 8th
    // through the 15th.
    const Case cases[] = {
        {"2026-03-15", Period::Today, "2026-03-15", "2026-03-15"},
        {"2026-03-15", Period::Yesterday, "2026-03-14", "2026-03-14"},
        {"2026-03-15", Period::DayBeforeYesterday, "2026-03-13", "2026-03-13"},
        {"2026-03-15", Period::LastSevenDays, "2026-03-08", "2026-03-15"},
        {"2026-03-15", Period::SinceLastMonth, "2026-02-01", "2026-03-15"},
        {"2026-03-15", Period::ThisMonth, "2026-03-01", "2026-03-15"},
        {"2026-03-15", Period::PreviousMonth, "2026-02-01", "2026-02-28"},
        {"2026-03-15", Period::AllTime, "2010-01-01", "2026-03-15"},
        {"2024-03-15", Period::PreviousMonth, "2024-02-01", "2024-02-29"},
        {"2026-01-10", Period::PreviousMonth, "2025-12-01", "2025-12-31"},
        {"2026-01-10", Period::SinceLastMonth, "2025-12-01", "2026-01-10"},
        {"2026-03-01", Period::Yesterday, "2026-02-28", "2026-02-28"},
        {"2026-03-31", Period::PreviousMonth, "2026-02-01", "2026-02-28"},
    };
    for (const Case &c : cases) {
        const QDate today = QDate::fromString(QString::fromLatin1(c.today), Qt::ISODate);
        const ui::DateRange r = ui::periodRange(c.period, today);
        // The day and the period's number follow each failure so the failing case can be told
        // apart.
        EXPECT_EQ(r.from.toString(Qt::ISODate), QString::fromLatin1(c.from)) << c.today << " " << int(c.period);
        EXPECT_EQ(r.to.toString(Qt::ISODate), QString::fromLatin1(c.to)) << c.today << " " << int(c.period);
    }
}

TEST(PeriodMenu, EntryFillsBothDateBoxesAndRunsTheQuery)
{
    // With the clock fixed, the menu's "today" is 15 March 2026. No ASSERT stands between here and
    // setSystem, so the clock is always restored.
    db::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    QWidget window;
    // The boxes differ on purpose. The menu must set a QDateEdit by its date and a QLineEdit by
    // ISO text.
    auto *from = new QDateEdit(&window);
    auto *to = new QLineEdit(&window);
    auto *button = new QPushButton(&window);
    ui::PeriodMenu menu(from, to, button);

    QStringList texts;
    // Separators are recorded as "-" so the expected list also checks how the entries are grouped.
    for (QAction *a : menu.menu()->actions()) texts.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(menu.menu()->objectName(), QStringLiteral("PopupMenu_Date"));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("今天(&T)"), QStringLiteral("昨天(&U)"), QStringLiteral("前天(&V)"),
                                  QStringLiteral("-"), QStringLiteral("最近七天(&W)"), QStringLiteral("最近一月(&X)"),
                                  QStringLiteral("-"), QStringLiteral("本月(&Y)"), QStringLiteral("上月(&Z)"),
                                  QStringLiteral("所有时间(&A)")}));

    int runs = 0;
    QObject::connect(&menu, &ui::PeriodMenu::periodChosen, [&runs] { ++runs; });
    // Index 8 counts the two separators: today 0, yesterday 1, day before 2, separator 3, seven
    // days 4, last month 5, separator 6, this month 7, previous month 8.
    menu.menu()->actions().at(8)->trigger();  // "上月(&Z)"
    EXPECT_EQ(from->date(), QDate(2026, 2, 1));
    EXPECT_EQ(to->text(), QStringLiteral("2026-02-28"));
    EXPECT_EQ(runs, 1);

    auto *from2 = new QLineEdit(&window);
    auto *to2 = new QDateEdit(&window);
    // The old from box keeps 1 February below, so only the current targets are written. choose()
    // emits periodChosen just as a triggered action does.
    menu.setTargets(from2, to2);
    menu.choose(Period::LastSevenDays);
    EXPECT_EQ(from2->text(), QStringLiteral("2026-03-08"));
    EXPECT_EQ(to2->date(), QDate(2026, 3, 15));
    EXPECT_EQ(from->date(), QDate(2026, 2, 1));
    EXPECT_EQ(runs, 2);
    db::Clock::setSystem();
}
