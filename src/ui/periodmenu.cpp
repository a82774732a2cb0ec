/*
 * Quick date periods for filter rows. periodRange turns a Period and today's date into a from/to
 * pair, and periodCaption gives the menu text with its mnemonic. PeriodMenu builds a popup holding
 * all eight periods, which its button opens. On a choice it writes both dates into its target
 * boxes, which may be QDateEdits or QLineEdits, and then emits periodChosen. addDatePair builds
 * the two date edits, the ▼ button and its PeriodMenu into a filter row and returns them together
 * as a DatePair.
 */
#include "ui/periodmenu.h"

#include "db/clock.h"

#include "ui/basedialog.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace ui {

DateRange periodRange(Period period, const QDate &today)
{
    // Every month range is derived from the first of today's month; addMonths(-1) from a first day
    // always lands on the previous month's first day.
    const QDate firstOfMonth(today.year(), today.month(), 1);
    const QDate firstOfPrevious = firstOfMonth.addMonths(-1);
    switch (period) {
    case Period::Today:
        return {today, today};
    case Period::Yesterday:
        return {today.addDays(-1), today.addDays(-1)};
    case Period::DayBeforeYesterday:
        return {today.addDays(-2), today.addDays(-2)};
    // Runs from seven days back to today inclusive, so the range spans eight calendar days.
    case Period::LastSevenDays:
        return {today.addDays(-7), today};
    case Period::SinceLastMonth:
        return {firstOfPrevious, today};
    case Period::ThisMonth:
        return {firstOfMonth, today};
    case Period::PreviousMonth:
        // The day before the first of this month is the last day of the previous one, so QDate
        // accounts for month lengths and leap years.
        return {firstOfPrevious, firstOfMonth.addDays(-1)};
    case Period::AllTime:
        return {QDate(2010, 1, 1), today};
    }
    // Reached only for a value outside the enumerators; it falls back to today alone.
    return {today, today};
}

QString periodCaption(Period period)
{
    switch (period) {
    case Period::Today: return QStringLiteral("今天(&T)");
    case Period::Yesterday: return QStringLiteral("昨天(&U)");
    case Period::DayBeforeYesterday: return QStringLiteral("前天(&V)");
    case Period::LastSevenDays: return QStringLiteral("最近七天(&W)");
    case Period::SinceLastMonth: return QStringLiteral("最近一月(&X)");
    case Period::ThisMonth: return QStringLiteral("本月(&Y)");
    case Period::PreviousMonth: return QStringLiteral("上月(&Z)");
    case Period::AllTime: return QStringLiteral("所有时间(&A)");
    }
    return QString();
}

namespace {

void setDate(QWidget *box, const QDate &date)
{
    // Boxes of any other type, and a target that has been deleted (a null QPointer), are left
    // untouched.
    if (auto *edit = qobject_cast<QDateEdit *>(box))
        edit->setDate(date);
    else if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
}

}  // namespace

// When there is a button, both this object and the menu are children of it, so they are deleted
// along with it.
PeriodMenu::PeriodMenu(QWidget *from, QWidget *to, QAbstractButton *button)
    : QObject(button), from_(from), to_(to)
{
    menu_ = new QMenu(button);
    menu_->setObjectName(QStringLiteral("PopupMenu_Date"));
    const Period periods[] = {Period::Today, Period::Yesterday, Period::DayBeforeYesterday,
                              Period::LastSevenDays, Period::SinceLastMonth, Period::ThisMonth,
                              Period::PreviousMonth, Period::AllTime};
    for (Period p : periods) {
        QAction *action = menu_->addAction(periodCaption(p));
        connect(action, &QAction::triggered, this, [this, p] { choose(p); });
        // Separators after the third and fifth entries split the eight entries into groups of
        // three, two and three.
        if (p == Period::DayBeforeYesterday || p == Period::SinceLastMonth) menu_->addSeparator();
    }
    if (button) {
        // The popup's top left corner is mapped from the button's bottom left corner, so the menu
        // opens just below the button.
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { menu_->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    }
}

// Without a button the menu has no owner but this object.
PeriodMenu::~PeriodMenu()
{
    if (!menu_->parent()) delete menu_;
}

void PeriodMenu::setTargets(QWidget *from, QWidget *to)
{
    from_ = from;
    to_ = to;
}

void PeriodMenu::choose(Period period)
{
    // The dates come from db::Clock. Both are written before periodChosen is emitted, so a query
    // run from the signal sees the new range.
    const DateRange range = periodRange(period, db::Clock::today());
    setDate(from_, range.from);
    setDate(to_, range.to);
    emit periodChosen(period);
}

void DatePair::set(const QDate &first, const QDate &last)
{
    from->setDate(first);
    to->setDate(last);
}

db::DayRange DatePair::days() const { return {from->date(), to->date()}; }

void DatePair::thisMonth()
{
    const QDate today = db::Clock::today();
    set(QDate(today.year(), today.month(), 1), today);
}

DatePair addDatePair(QHBoxLayout *row, const char *fromName, const char *toName, const char *menuName,
                     const QString &caption)
{
    DatePair pair;
    pair.from = named(new QDateEdit, fromName);
    pair.to = named(new QDateEdit, toName);
    for (QDateEdit *edit : {pair.from, pair.to}) {
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
    }
    auto *button = named(new QToolButton, menuName);
    button->setText(QStringLiteral("▼"));
    // Because the menu is parented to the button, it lives as long as the row's widgets.
    pair.menu = new PeriodMenu(pair.from, pair.to, button);
    row->addWidget(new QLabel(caption));
    row->addWidget(pair.from);
    row->addWidget(new QLabel(QStringLiteral("至")));
    row->addWidget(pair.to);
    row->addWidget(button);
    return pair;
}

}  // namespace ui
