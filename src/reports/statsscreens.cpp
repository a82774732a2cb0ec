#include "reports/statsscreens.h"

#include "reports/tf_dhsptj.h"
#include "reports/tf_hyjftj.h"
#include "reports/tf_hylftj.h"
#include "reports/tf_hyxftj.h"

#include "db/clock.h"
#include "ui/action.h"
#include "ui/basedialog.h"
#include "ui/periodmenu.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace reports {

namespace {
QPointer<TF_Hyjftj> renewalStats;
QPointer<TF_Hylftj> visitStats;
QPointer<TF_Hyxftj> consumptionStats;
QPointer<TF_Dhsptj> redemptionStats;

template <typename Screen>
void openKept(QPointer<Screen> &slot, QWidget *parent)
{
    Screen *screen = ui::keptScreen(slot, parent);
    screen->activate();
    screen->exec();
}
}  // namespace

void openRenewalStats(QWidget *parent) { openKept(renewalStats, parent); }
void openVisitStats(QWidget *parent) { openKept(visitStats, parent); }
void openConsumptionStats(QWidget *parent) { openKept(consumptionStats, parent); }
void openRedemptionStats(QWidget *parent) { openKept(redemptionStats, parent); }

void DatePair::set(const QDate &first, const QDate &last)
{
    from->setDate(first);
    to->setDate(last);
}

void DatePair::thisMonth()
{
    const QDate today = db::Clock::today();
    set(QDate(today.year(), today.month(), 1), today);
}

DatePair addDatePair(QHBoxLayout *row, const char *fromName, const char *toName, const char *menuName,
                     const QString &caption)
{
    DatePair pair;
    pair.from = ui::named(new QDateEdit, fromName);
    pair.to = ui::named(new QDateEdit, toName);
    for (QDateEdit *edit : {pair.from, pair.to}) {
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
    }
    auto *button = ui::named(new QToolButton, menuName);
    button->setText(QStringLiteral("▼"));
    pair.menu = new ui::PeriodMenu(pair.from, pair.to, button);
    row->addWidget(new QLabel(caption));
    row->addWidget(pair.from);
    row->addWidget(new QLabel(QStringLiteral("至")));
    row->addWidget(pair.to);
    row->addWidget(button);
    return pair;
}

}  // namespace reports
