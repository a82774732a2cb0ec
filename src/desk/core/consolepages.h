#pragma once
#include "db/sql.h"
#include <QDate>
#include <QString>
#include <QVariantList>

// The queries behind the console's pages, for the member hy_sn. Every one
// reaches the member's rows through an index on hy_sn.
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
// from..to; one event type is listed without a date limit.
db::Statement eventsQuery(const QString &hySn, const QString &kind, const QDate &from, const QDate &to);

}  // namespace desk
