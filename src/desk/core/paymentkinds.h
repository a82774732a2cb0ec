#pragma once
#include <QString>

// Payment kinds of a member sale (cy_hyxf.hx_fkfs). Every screen that writes
// or labels a sale uses these codes and texts, so the sale dialog and the
// statistics always agree.
namespace desk {

enum PaymentKind : int {
    PayCash = 1,         // 现金
    PayStoredValue = 2,  // 储值卡
    PayCreditCard = 3,   // 信用卡
    PayCombined = 4,     // 联合结帐
    PayPoints = 5,       // 积分兑换 (points redemption)
};

// The label of a payment kind in lists and reports; empty for an unknown code.
inline QString paymentKindText(int kind)
{
    switch (kind) {
    case PayCash: return QStringLiteral("现金");
    case PayStoredValue: return QStringLiteral("储值卡");
    case PayCreditCard: return QStringLiteral("信用卡");
    case PayCombined: return QStringLiteral("联合结帐");
    case PayPoints: return QStringLiteral("积分兑换");
    }
    return QString();
}

// The same labels as an SQL expression over a column, for list queries:
// "case <column> when 1 then '现金' ... end" (NULL for an unknown code).
inline QString paymentKindSql(const QString &column)
{
    QString sql = QStringLiteral("case ") + column;
    for (int kind = PayCash; kind <= PayPoints; ++kind)
        sql += QStringLiteral(" when %1 then '%2'").arg(kind).arg(paymentKindText(kind));
    return sql + QStringLiteral(" end");
}

}  // namespace desk
