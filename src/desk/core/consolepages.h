#pragma once
#include "db/sql.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

// The queries behind the console's pages, for the member hy_sn. Every one
// reaches the member's rows through an index on hy_sn. Money columns are
// read as stored; the pages' grids show them.
namespace desk {


db::Statement visitsQuery(const QString &hySn);            // the member's latest 100 visits
db::Statement purchasesQuery(const QString &hySn);         // goods and services bought
db::Statement paymentsQuery(const QString &hySn);          // membership payments
db::Statement coachingBalanceQuery(const QString &hySn);   // lessons left per coach, item, bought/free
db::Statement coachingLessonsQuery(const QString &hySn);   // lessons taken
db::Statement remindersQuery(const QString &hySn);
db::Statement redemptionsQuery(const QString &hySn);
db::Statement leaveQuery(const QString &hySn);

// Event kinds of the events page filter: every kind, locker rentals only, or
// one event type (its lx_sn).
inline const QString allEventKinds = QStringLiteral("-1");
inline const QString lockerEventKind = QStringLiteral("2");
// Events of the member: locker rentals and returns (dsort 1) and member
// events (dsort 3). Rentals and "all kinds" are limited to the period
// from..to; one event type is listed without a date limit. Locker rows carry
// their rental's yc_zt, yc_begin, yc_end, yc_zj and yc_yj for eventNote.
db::Statement eventsQuery(const QString &hySn, const QString &kind, const QDate &from, const QDate &to);
// The event types of the filter list ({lx_sn, lx_name}, in the order they
// were set up).
QList<db::KeyText> eventTypes();

// The text of an events row's note, from its fields as eventsQuery reads
// them: a member event's own note; for a locker rental its period, rent and
// deposit ("租用日期2026-03-02至2026-04-01 租金100元 押金50.5元"); nothing for
// a locker return.
QString eventNote(const std::function<QVariant(const QString &field)> &field);
// An amount as a note writes it: no currency sign, no grouping, no trailing
// zeros ("100", "50.5", "-1.5").
QString noteAmount(const QVariant &stored);

}  // namespace desk
