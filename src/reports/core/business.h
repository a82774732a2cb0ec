#pragma once
#include "db/money.h"
#include "db/sql.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// The club's takings over a span of time: the lists of the business report,
// its summary of all money taken in, the chart of takings per day, month or
// year, and the same summary over a shift.
namespace reports {

// A span of stored moments ("yyyy-MM-dd hh:mm:ss"), compared as text: a row
// belongs to it when start <= its moment <= end.
struct Span {
    QString start;
    QString end;
};

// The condition that holds a list of `table` (as `alias`) between the
// first and last id of the rows whose `moment` lies in the span, where the
// engine needs it to read a long period's newest rows first without sorting
// them (db::idBoundsOfPeriod); its values are appended to binds. It leaves
// out no row of the span.
QString spanIds(const QString &table, const QString &alias, const QString &moment, const Span &span,
                QVariantList &binds);

// From the first day's start to the last day's 23:59:59.
Span daySpan(const QDate &from, const QDate &to);
// A shift from its first minute to the end of its last minute (":59").
Span shiftSpan(const QDateTime &from, const QDateTime &to);

// The operator filter: empty for every operator (rows without an operator
// are then left out), else the rows of exactly this operator.
struct BusinessFilter {
    Span span;
    QString operatorName;
};

// The operators' names (cy_admin) by id, for the operator filter.
QStringList operatorNames();

// The lists of the report, newest first.
db::Statement paymentList(const BusinessFilter &filter);      // membership payments with card number and name
db::Statement consumptionList(const BusinessFilter &filter);  // consumption lines with the payment kind "fkfs"
db::Statement coachingList(const BusinessFilter &filter);     // coaching purchases with "zje" and "sjzt"

struct BusinessSummary {
    db::Money opening;          // 开户收费
    db::Money renewal;          // 续会籍收费
    db::Money topUp;            // 储值卡交费 (received: credited less bonus)
    db::Money topUpBonus;       // 储值优惠
    db::Money storedValueSpent; // 储值卡消费
    db::Money cashSpent;        // 现金消费
    db::Money creditSpent;      // 信用卡消费
    db::Money spentTotal;       // 消费合计
    qint64 boughtLessons = 0;   // 购买数量
    qint64 freeLessons = 0;     // 赠送数量
    db::Money coachingAmount;   // 金额合计 of the lessons bought
    db::Money rent;             // 租金合计
    db::Money deposit;          // 押金合计
    db::Money lockerTotal;      // 金额合计 of the lockers

    // 现金收入: every payment received, cash consumption, coaching bought,
    // locker rent and deposit.
    db::Money cashIncome() const
    {
        return opening + renewal + topUp + cashSpent + coachingAmount + lockerTotal;
    }
};

BusinessSummary businessSummary(const BusinessFilter &filter);

// An amount as the summary shows it: "1234.50元".
QString summaryAmount(db::Money amount);

enum class ChartStep { Day, Month, Year };

struct ChartRow {
    QString key;  // "yyyy-MM-dd", "yyyy-MM" or "yyyy"
    db::Money amount;
};

// The takings per day, month or year (payments received, consumption,
// coaching bought or given and locker rent with deposit), built in the
// scratch rows of the operator who draws the chart (`drawnBy`): that
// operator's earlier scratch rows are cleared, and the combined rows stay
// until they are next cleared. Other operators' scratch rows are never
// touched. In one write transaction; throws db::DbError.
QVector<ChartRow> businessChart(const BusinessFilter &filter, ChartStep step, const QString &drawnBy);

}  // namespace reports
