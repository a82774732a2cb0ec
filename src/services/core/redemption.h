#pragma once
#include "db/money.h"
#include "db/sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Points redemption (兑换商品): a member's points are spent on redeemable
// goods or on membership days. The operator's cart lives in cy_dhsptmp under
// the operator's name; confirming moves it into cy_dhsp, takes the points
// off the member's stored points by arithmetic (refused when they do not
// cover the cart), takes redeemed goods out of stock, moves the expiry date
// later by the days bought, and writes one mirror row per line into the
// sales ledger (payment kind 5), all in one transaction. Deleting a
// redemption undoes every one of these.
namespace services {

namespace redeemmsg {
inline const QString negativeQuantity = QStringLiteral("兑换数量不能为负数！");
inline const QString askAboveStock = QStringLiteral("兑换数量大于库存数量，确认要兑换吗？");
inline const QString morePointsThanHeld = QStringLiteral("兑换积分不能大于可用积分！");
inline const QString cartAbovePoints = QStringLiteral("兑换商品所需积分大于剩余积分，不能兑换！");
inline const QString askDeleteLine = QStringLiteral("您确定要删除当前选中的商品吗！");
inline const QString askDeleteRedemption = QStringLiteral("您确定要删除当前兑换商品信息吗！");
inline const QString noRate = QStringLiteral("兑换比率没有设置，请先设置兑换比率！");
inline const QString noExpiry = QStringLiteral("该会员没有截止日期，不能用积分换会籍！");
inline const QString emptyCart = QStringLiteral("请先添加要兑换的商品！");
inline const QString noMember = QStringLiteral("该会员信息不存在！");
inline const QString noGoods = QStringLiteral("该商品信息不存在！");
}  // namespace redeemmsg

// The goods code that stands for membership days.
inline const QString membershipGoods = QStringLiteral("000000");

// The member as the redemption dialogs show it.
struct RedeemMember {
    QString hySn, cardNo, name, typeName;
    qint64 points = 0;  // whole points held (hy_jf)
    QString expiry;     // hy_dqrq, empty when the card has none
};
std::optional<RedeemMember> loadRedeemMember(const QString &hySn);

// The redeemable goods (membership days first among them, by code), whose
// code, name or short code contains key (all when key is empty).
db::Statement redeemableGoodsQuery(const QString &key);
// The operator's cart with the goods names, in the order the lines were added.
db::Statement cartQuery(const QString &operatorName);

// Empties the operator's cart (the redemption dialog opens on an empty one).
void clearCart(const QString &operatorName);
// Whole points the lines of the operator's cart cost.
qint64 cartPoints(const QString &operatorName);

// ---- goods for points

struct RedeemGoods {
    QString gSn, name;
    qint64 unitPoints = 0;  // g_dhjf as a whole number
    db::Money stock;        // g_kc
};
std::optional<RedeemGoods> loadRedeemGoods(const QString &gSn);
// A quantity the operator must confirm: above the stock.
bool aboveStock(const RedeemGoods &goods, qint64 quantity);

struct GoodsLine {
    QString hySn, gSn;
    qint64 quantity = 0;
    QString note;  // passes cleanInput
    QString operatorName;
};
// Adds a goods line to the cart at quantity x unit points. The refusal, or
// empty with *points set to the points of the line.
QString addGoodsLine(const GoodsLine &line, qint64 *points);

// ---- membership days for points

// The exchange rate: days = whole part of (points / perUnit) x daysPerUnit.
struct ExchangeRate {
    qint64 pointsPerUnit = 0;  // cs_dhjf
    qint64 daysPerUnit = 0;    // cs_dhts
    // Both set above zero: a number of days can be computed.
    bool usable() const { return pointsPerUnit > 0 && daysPerUnit > 0; }
};
// The rate from the parameter texts (empty or not a number counts as 0).
ExchangeRate exchangeRate(const QString &cs_dhjf, const QString &cs_dhts);
// Days the points buy; 0 while the rate is not usable.
qint64 daysFor(qint64 points, const ExchangeRate &rate);
// "会籍增加<days>天，截止日期是 <expiry + days>" (no date when the member has
// no expiry date).
QString membershipPreview(qint64 days, const QString &expiry);

struct MembershipLine {
    QString hySn;
    qint64 points = 0;
    ExchangeRate rate;
    QString operatorName;
};
// Adds a membership line: every point entered is spent, also the remainder
// that buys no whole unit. Refused when the points exceed those the member
// holds, when the rate is not usable, when the member has no expiry date to
// move (the cart as a whole is checked against the points on confirming). Empty with *days set on success.
QString addMembershipLine(const MembershipLine &line, qint64 *days);

// Deletes a line of the operator's cart; its points, or 0 when it was gone.
qint64 deleteCartLine(const QString &operatorName, qint64 id);

struct Confirmation {
    QString refusal;
    int lines = 0;  // redemptions written
};
// Moves the operator's cart for the member into the redemptions.
Confirmation confirmRedemption(const QString &hySn, const QString &operatorName);

// Deletes a redemption of the member and undoes it: the mirror rows go, the
// points come back, the goods return to stock and the membership days come
// off the expiry date. False when the redemption no longer existed.
bool deleteRedemption(const QString &hySn, qint64 id);

}  // namespace services
