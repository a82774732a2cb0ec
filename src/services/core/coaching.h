#pragma once
#include "db/money.h"
#include "db/sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Private coaching: the items a coach teaches with their lesson prices
// (cy_sjxm), the lessons members buy or are given (cy_sjjl) and the
// lessons they take (cy_sjxf). Coaches are the staff with the duty
// "私人教练". Widget-free; the coaching screens call it and show the
// refusals it answers.
namespace services {

namespace msg {
inline QString itemNameMissing() { return QStringLiteral("项目名称必须填写！"); }
inline QString itemNameTaken() { return QStringLiteral("项目名称已存在，请重新填写！"); }
inline QString itemInUse() { return QStringLiteral("该项目已经在使用，不能删除！"); }
inline QString askDeleteItem() { return QStringLiteral("您确定要删除该项目信息吗！"); }
inline QString cardNoMissing() { return QStringLiteral("会员卡号不能为空！"); }
inline QString priceNotPositive() { return QStringLiteral("单价必须大于0！"); }
inline QString quantityNotPositive() { return QStringLiteral("数量必须大于0！"); }
inline QString coachMissing() { return QStringLiteral("请选择教练！"); }
inline QString itemMissing() { return QStringLiteral("请选择项目！"); }
inline QString memberMissing() { return QStringLiteral("请选择会员信息！"); }
inline QString purchaseMissing() { return QStringLiteral("请选择教练信息！"); }
inline QString noPurchases() { return QStringLiteral("该会员没有可用的私教信息！"); }
inline QString notEnoughLessons() { return QStringLiteral("消费数量不能大于剩余数量！"); }
inline QString askDeletePurchase() { return QStringLiteral("您确定要删除当前记录吗！"); }
inline QString allCoaches() { return QStringLiteral("所有教练"); }
inline QString allItems() { return QStringLiteral("所有项目"); }
}  // namespace msg

// ---- items ----

// Every item (sx_sn, sx_name, sx_dj) in the order they were added.
db::Statement itemListQuery();
// The items as {sx_sn, sx_name}, in the order they were added.
QList<db::KeyText> coachingItems();
// The private coaches as {u_sn, u_name}, in the order they were added.
QList<db::KeyText> coachingCoaches();
// The lesson price of the item with the name; zero when there is none.
db::Money itemPrice(const QString &name);
// Adds an item, or changes the name and price of the item sxSn. The name is
// trimmed and cleaned; names are unique among items. Return the refusal, or
// empty when saved. Purchases keep the name they were bought under.
QString addItem(const QString &name, db::Money price);
QString modifyItem(const QString &sxSn, const QString &name, db::Money price);
// The refusal for deleting the item (a purchase carries its name), or empty.
QString itemDeleteRefusal(const QString &sxSn);
// Deletes the item after the same check, run again inside the delete's
// transaction. Returns the refusal, or empty when deleted.
QString deleteItem(const QString &sxSn);

// ---- members and purchases ----

// A member as the purchase and lesson dialogs show it.
struct CoachingMember {
    QString hySn, hyBh, name, cardType, expiry, statusText;
    qint64 lessonsBought = 0;  // every lesson ever bought or given
    bool found() const { return !hySn.isEmpty(); }
};
// Status text of hy_status: 1 "到期", 2 "注销", anything else "正常".
QString memberStatusText(int status);
CoachingMember coachingMember(const QString &hySn);
// The member with exactly this card number; none found when there is none.
CoachingMember coachingMemberByCard(const QString &cardNo);
// The member's purchases with their amount (zje) and "购买"/"赠送" (sjzt);
// newest first or in the order they were bought.
db::Statement memberPurchasesQuery(const QString &hySn, bool newestFirst = true);

struct PurchaseInput {
    QString hySn;  // the member the dialog shows; empty when none
    QString coach, item, note;
    QDate date;
    db::Money price;
    qint64 quantity = 0;
    bool gift = false;
    QString operatorName;
};
// Books the lessons to the member hySn (a gift at price 0). Refusals in
// this order: no member, price not above 0 (also for a gift), quantity not
// above 0, no coach, no item. Returns the refusal, or empty when booked.
QString buyLessons(const PurchaseInput &input);

// Moves lessons to the coach newCoach. One member: the member's purchases
// from oldCoach of the item that still have lessons. Every member: every
// purchase from oldCoach that still has lessons (the old coach's members go
// to the new one). Lessons already taken stay with the coach who taught
// them. Returns the refusal, or empty when changed.
QString changeCoach(const QString &hySn, const QString &oldCoach, const QString &item, const QString &newCoach,
                    bool everyMember);

struct LessonInput {
    QString hySn, sjSn;  // the member and the purchase chosen
    QDate date;
    qint64 quantity = 0;
    QString note, operatorName;
};
// Records lessons taken from the purchase sjSn of the member and lowers its
// remaining lessons. The remaining lessons are read again inside the write,
// so lessons another desk took meanwhile count. Refusals in this order: no
// member, no purchase, quantity not above 0, more than remain.
QString takeLessons(const LessonInput &input);

// Deletes a purchase; the lessons taken from it stay recorded.
void deletePurchase(qint64 id);

// ---- the coaching overview ----

// The filters of the overview lists: an empty coach or item means all; the
// member text finds members whose card number, short code, name or running
// number contains it (cleaned).
struct OverviewFilter {
    QString coach, item, memberText;
    QDate from, to;
};
// Lessons remaining per member, coach and item (only those with lessons
// left): hy_sn, hy_bh, hy_name, u_name, sx_name, sysl.
db::Statement remainingSummaryQuery(const OverviewFilter &filter);
// Purchases bought in the period, newest first, with hy_bh and hy_name.
db::Statement purchaseDetailQuery(const OverviewFilter &filter);
// Lessons taken in the period, newest first, with hy_bh and hy_name.
db::Statement lessonsTakenQuery(const OverviewFilter &filter);

enum class MemberKind { Bought, NeverBought, BoughtNotUsed, Given };
QStringList memberKindCaptions();
// Members by their coaching: bought (not given) at least once; never
// bought; bought a purchase they have not used; given lessons at least once.
db::Statement coachingMembersQuery(MemberKind kind, const QString &memberText);

}  // namespace services
