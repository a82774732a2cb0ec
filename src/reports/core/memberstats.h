#pragma once
#include "db/sql.h"

#include <QDate>
#include <QString>
#include <QVector>

// The queries of the four member statistics windows (renewals, visits,
// member consumption, redemptions). Every list is a statement the window's
// grid runs; every chart is read here into bars. Nothing here writes.
//
// A period runs from the first day at 00:00 to the last day at 23:59:59; a
// start after the end gives nothing. The member keyword is cleaned and
// matched anywhere in the card number, short code, name or running number;
// empty matches every member.
namespace reports {

struct Period {
    QDate from;
    QDate to;
    QString start() const;  // "yyyy-MM-dd"
    QString end() const;    // "yyyy-MM-dd 23:59:59"
};

struct StatBar {
    QString label;
    double value = 0;
    bool operator==(const StatBar &o) const { return label == o.label && value == o.value; }
};

// ---- renewals ("会员交费统计") ----

// Renewal payments (kind "X" only) in the period, newest first, with jfje =
// the money received (amount less discount). An empty operator, or "所有操作员",
// lists every operator; any other name matches exactly.
db::Statement renewalList(const Period &period, const QString &keyword, const QString &operatorName);
// One row per member with renewals in the period: xfcs renewals, zje their
// credited total; newest member first.
db::Statement renewalTotals(const Period &period, const QString &keyword);
// Credited renewal money per day, month or year.
enum class Grouping { Day, Month, Year };
QVector<StatBar> renewalChart(const Period &period, Grouping grouping);

// ---- visits ("会员来访统计") ----

// The consultant filter: empty or "所有" means every consultant.
db::Statement visitList(const Period &period, const QString &keyword, const QString &consultant);
// One row per member with visits in the period, num the visits; onePerDay
// counts a member at most once a day.
db::Statement visitTotals(const Period &period, const QString &keyword, const QString &consultant, bool onePerDay);
// Visits per month ("yyyy-MM") of the members matching the keyword.
QVector<StatBar> visitMonthChart(const Period &period, const QString &keyword, bool onePerDay);
// Members whose latest visit lies more than days whole days before today:
// one row each, hs_rq being that latest visit; newest first.
db::Statement membersNotSeen(int days, const QDate &today, const QString &keyword, const QString &consultant);
// Traffic per day, per calendar month ("01".."12", years together), per
// current card type, per sex.
enum class Traffic { Day, Month, CardType, Sex };
QVector<StatBar> trafficChart(const Period &period, Traffic by);
// Today's visits whose member has not left yet, newest first.
db::Statement membersInClub(const QDate &today, const QString &keyword);

// ---- consumption ("会员消费统计") ----

// Consumption lines sold to members (returns and redemption mirrors
// included), fkfs the payment method as text. The operator matches by
// containment; empty lists every operator.
db::Statement consumptionList(const Period &period, const QString &keyword, const QString &operatorName);
// The lines of held orders still stored.
db::Statement heldOrderList(const Period &period, const QString &keyword, const QString &operatorName);

// ---- redemptions ("兑换商品统计") ----

// Redemptions with the member's current points (hy_jf), newest first.
db::Statement redemptionList(const Period &period, const QString &keyword);

}  // namespace reports
