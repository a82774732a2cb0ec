#pragma once
#include "db/money.h"

#include <QDate>
#include <QString>
#include <optional>

// Membership payments (cy_hyjfjl): renewals by card type, custom renewals
// and stored-value top-ups, with the dates and amounts the payment dialog
// proposes. Widget-free; the payment dialog and the renewal prompt show what
// these compute.
namespace members {

// The member as the payment dialog shows it.
struct PaymentMember {
    QString hySn, cardNo, name;
    QString typeKey, typeName;  // hk_sn, hk_name
    db::Money typePrice;        // hk_sj of the member's card type
    db::Money balance;          // hy_zhje
    int visits = 0;             // hy_yxcs
    int days = 0;               // hy_yxts
    QString opened;             // hy_kkrq
    QString expiry;             // hy_dqrq
    // Days and visits a custom renewal adds to the typed ones: the member's
    // own while the card has no expiry date, else none.
    int carriedDays = 0;
    int carriedVisits = 0;
};

// The member with its card type; nothing when either is missing.
std::optional<PaymentMember> loadPaymentMember(const QString &hySn);

// The expiry date lies after today (compared as "yyyy-MM-dd" text).
bool expiryAfter(const QString &expiry, const QDate &today);
// A renewal of this many days asks how to count the new expiry: the card has
// an expiry date that is today or earlier and the renewal gives days.
bool renewalNeedsPrompt(const QString &expiry, int days, const QDate &today);

// The first page's proposal for a card type.
struct TypeProposal {
    QString refusal;   // an upgrade to a cheaper type; the proposal is void
    db::Money amount;  // "交费金额："
    QString expiry;    // "到期日期：": date, "不限天数" or "开卡N天后"
    int visits = 0;    // "累计次数："
};
TypeProposal proposeByType(const PaymentMember &member, const QString &typeKey, bool upgrade, const QDate &today);
// The second page's proposal of the expiry for the typed days.
QString customExpiryText(const PaymentMember &member, int typedDays, const QDate &today);

// How an expired card's new expiry is counted (the renewal prompt).
struct PromptAnswer {
    bool addToLast = false;  // "在上一次的到期日期上累加天数"; else counted again
    bool startNow = true;    // counted again from today; else from the next check-in
};
// The prompt's "新的到期日期是：" texts.
QString promptLastExpiry(const QString &expiry, int days);
QString promptNewExpiry(int days, bool startNow, const QDate &today);

enum class PaymentKind { ByType, Custom, TopUp };

struct Payment {
    PaymentKind kind = PaymentKind::ByType;
    QString typeKey;         // the card type the renewal gives
    int typedDays = 0;       // custom renewal: "可用天数："
    int typedVisits = 0;     // custom renewal: "可用次数："
    db::Money amount;        // "交费金额：", or the amount credited to the card
    db::Money paid;          // top-up: "实际需要交费："
    QString payMethod;       // "现金" or "银行卡"
    QString note;            // "备注信息：" as typed
    std::optional<PromptAnswer> prompt;  // the answer when the card has expired
    QString operatorName;    // a_name of the ledger row
    QString introducerRate;  // cs_jsrjf: amount per point for the introducer
};

struct PaymentResult {
    bool saved = false;
    bool needsPrompt = false;  // an expired card and no prompt answer: nothing written
    int promptDays = 0;        // with needsPrompt: the days the renewal gives
    QString refusal;           // why nothing was written
};

// Saves the payment in one transaction: the member row (card type, days,
// visits, status and expiry for a renewal; the balance for a top-up), the
// ledger row and the introducer's points. The member is read inside the
// transaction, so a check-in or sale made meanwhile is never undone.
PaymentResult savePayment(const QString &hySn, const Payment &payment);

// "交费300元；可用30天；可用10次；"
QString customNote(db::Money amount, int days, int visits);
// The introducer's points for an amount: whole part of amount ÷ perPoint;
// none when perPoint is empty, zero or not a number.
qint64 introducerPoints(db::Money amount, const QString &perPoint);

}  // namespace members
