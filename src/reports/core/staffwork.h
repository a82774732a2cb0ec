#pragma once
#include "db/money.h"
#include "db/sql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

// Staff performance: what each staff member brought in or taught over a
// period, read from the records that name them. Every tab has a detail
// list, a ranking and the rows of its chart.
namespace reports {

enum class WorkTab {
    Consultant,      // membership payments by the member's current consultant
    CoachingSales,   // private coaching sold (bought and free lines)
    CoachingLessons, // private coaching lessons taught
    VisitCoach,      // visits with a fitness coach, one lesson each
    Service,         // sale lines served by a staff member
};

// An empty person or item means everyone, every item; a name matches
// exactly.
struct WorkFilter {
    QDate from;
    QDate to;
    QString person;
    QString item;  // the two coaching tabs only
};

// Every staff member's name by id, whatever their duty; every coaching
// item's name by id.
QStringList workPeople();
QStringList coachingItems();

db::Statement workDetail(WorkTab tab, const WorkFilter &filter);
db::Statement workRanking(WorkTab tab, const WorkFilter &filter);

// A chart bar: the staff member and their amount (money) or count of lessons.
struct WorkBar {
    QString name;
    double value = 0;
};
QVector<WorkBar> workChart(WorkTab tab, const WorkFilter &filter);
// Whether a tab's chart counts money (else lessons).
bool workChartInMoney(WorkTab tab);

}  // namespace reports
