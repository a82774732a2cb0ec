#pragma once
#include "db/money.h"
#include "desk/core/paymentkinds.h"

#include <QList>
#include <QString>
#include <QStringList>

// Member sales and returns at the front desk: the operator's cart in
// cy_tempspxf, held orders in cy_hygd, and the settlement into cy_hyxf and
// cy_jelj with points, total consumption, stored value and stock. Widget-free;
// the sale dialogs call it and show what it answers.
namespace desk {

enum class SaleMode { Sale, Return };

// Messages of the sale dialogs.
namespace salemsg {
inline QString quantityNotPositive() { return QStringLiteral("消费数量必须大于0！"); }
inline QString quantityAboveStock() { return QStringLiteral("消费数量不能大于库存数量！"); }
inline QString discountWrong() { return QStringLiteral("打折率错误，重新输入！"); }
inline QString belowPurchasePrice() { return QStringLiteral("打折后售价小于进价，继续销售吗?"); }
inline QString negativeStock() { return QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?"); }
inline QString storedValueShort() { return QStringLiteral("储值卡金额不足，请选择联合结账！"); }
inline QString storedValueShortSplit() { return QStringLiteral("储值卡金额不足，请重新输入！"); }
inline QString paidTooLittle() { return QStringLiteral("付款金额小于应付金额，请重新输入！"); }
inline QString splitNotEqual() { return QStringLiteral("付款金额不等于应付金额，请重新输入！"); }
inline QString splitNegative() { return QStringLiteral("付款金额不能小于0，请重新输入！"); }
inline QString totalNegative() { return QStringLiteral("金额合计不能小于0，请重新输入！"); }
inline QString memberMissing() { return QStringLiteral("没有找到该会员信息，不能消费！"); }
inline QString goodsAboveStock(const QString &name)
{
    return QStringLiteral("商品 ") + name + QStringLiteral(" 数量大于库存，不能销售！");
}
}  // namespace salemsg

// The member a sale is for, with the discount of the card type.
struct SaleMember {
    bool found = false;
    QString hySn, hyBh, hyName, hkName;
    db::Money hyJf, hyZje, hyZhje;
    bool hasDiscount = false;  // false when the card type carries no rate
    db::Money hkDzl;
    // The multiplier applied to goods prices: the card type's rate, 1 without one.
    db::Money discount() const { return hasDiscount ? hkDzl : db::Money::fromInt(1); }
};
// The member with its card type; found is false when either is missing.
SaleMember loadSaleMember(const QString &hySn);

struct CartLine {
    qint64 id = 0;
    QString gSn, gName, dwName, hySn, uName;
    db::Money dj, sl, dzl, zhdj, zje;
};
// The operator's cart in the order the lines were added.
QList<CartLine> cartLines(const QString &operatorName);
// Sum of the line totals of the operator's cart (0 for an empty cart).
db::Money cartTotal(const QString &operatorName);

// price x discount x quantity, each product rounded to four decimals.
db::Money lineTotal(db::Money price, db::Money discount, db::Money quantity);
// Whole points earned by an amount at perPoint money per point; 0 when
// perPoint is not positive. Truncated toward zero (db::pointsEarned).
qint64 pointsFor(db::Money total, db::Money perPoint);

// Opening the sale dialog: empties the operator's cart and, in sale mode,
// brings back the lines the operator held for this member (and deletes them
// from the held orders). Returns the note held with them, or empty.
QString openCart(const QString &operatorName, const QString &hySn, SaleMode mode);

struct AddLineRequest {
    QString operatorName, hySn, gSn;
    db::Money quantity;
    db::Money discount;
    QString staff;  // service staff; kept only for goods that need service
    SaleMode mode = SaleMode::Sale;
    bool zeroStockAllowed = false;  // cs_lkcxs
};
// Appends a cart line priced at the goods' sale price and the discount.
// Returns the refusal text, or empty when the line was added.
QString addLine(const AddLineRequest &request);

// A cart line as the line editor wants to save it.
struct LineEdit {
    qint64 id = 0;
    db::Money price, discount, quantity;
    QString staff;
    SaleMode mode = SaleMode::Sale;
    bool zeroStockAllowed = false;
};
struct LineEditCheck {
    QString refusal;        // shown, nothing saved
    QStringList questions;  // to be answered Yes in order before saving
};
LineEditCheck checkLineEdit(const QString &operatorName, const LineEdit &edit);
// Saves the edited line (price, quantity, discount, totals, staff for a
// service line).
void saveLineEdit(const QString &operatorName, const LineEdit &edit);
void deleteLine(const QString &operatorName, qint64 id);

// Parks the operator's cart as a held order of the member with the note
// (cleaned here) and empties the cart.
void holdCart(const QString &operatorName, const QString &hySn, const QString &note);

// The stock test of a confirmation: in sale mode, with zero-stock sales not
// allowed, the quantities of all lines of one stock goods together must not
// exceed its stock. Returns the refusal naming the goods, or empty.
QString stockRefusal(const QString &operatorName, SaleMode mode, bool zeroStockAllowed);

struct Settlement {
    QString operatorName, hySn;
    SaleMode mode = SaleMode::Sale;
    PaymentKind kind = PayCash;
    db::Money total;               // amount of the confirmation (may be edited)
    db::Money cash, stored, card;  // the parts of a combined payment
    db::Money perPoint;            // money per point
    QString note;                  // cleaned here
    bool zeroStockAllowed = false;
};
struct SettlementResult {
    bool done = false;
    QString refusal;  // set when refused; nothing was written
    qint64 points = 0;
    int lines = 0;
};
// Confirms the operator's cart in one transaction: consumption rows, points
// and total consumption, stored value, the payment split row, stock and
// sales counters, the log line, and the cart emptied. An empty cart does
// nothing (done false, no refusal).
SettlementResult settle(const Settlement &settlement);

}  // namespace desk
