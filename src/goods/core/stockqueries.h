#pragma once
#include "db/sql.h"

#include <QDate>
#include <QString>

// The read-only goods queries: current stock with the quantities sold, the
// movement history of goods, purchase lines and totals, sales lines and
// totals. Every function returns the statement its grid runs.
//
// The keyword is cleaned and matched anywhere in the code, short code or
// name of the goods; empty matches all. A class code keeps the goods of that
// class and of its sub-classes; empty (the root) keeps all. A period runs from
// its first day to 23:59:59 of its last; a start after the end gives nothing.
namespace goods {

struct QueryPeriod {
    QDate from;
    QDate to;
};

// Stocked goods except the built-in item, with gc_name and xssl (net quantity
// sold, member returns subtracted; 0 for goods never sold); enabled goods
// only unless showDisabled; by code.
db::Statement stockList(const QString &classSn, const QString &key, bool showDisabled);
// Purchase and return lines, then consumption lines, of the goods matching
// the key in the period: g_sn, g_name, dw_name, g_kc, kdrq, dj, sl, zje,
// a_name, dzl, dsort (1 purchase, 2 consumption), dnote (the kind of
// movement). Identical lines are each listed.
db::Statement movementList(const QueryPeriod &period, const QString &key);
// Purchase and return lines in the period with g_name, dw_name, g_kc and
// dnote; newest date first.
db::Statement purchaseLines(const QueryPeriod &period, const QString &key);
// Per goods: g_sn, g_name, g_kc, dw_name and sl, the quantity received less
// the quantity returned in the period.
db::Statement purchaseTotals(const QueryPeriod &period, const QString &key);
// Sales lines of enabled goods in the period with g_name and dw_name; newest first.
db::Statement salesLines(const QueryPeriod &period, const QString &key, const QString &classSn);
// Per enabled goods: xssl, the net quantity sold in the period.
db::Statement salesTotals(const QueryPeriod &period, const QString &key, const QString &classSn);

}  // namespace goods
