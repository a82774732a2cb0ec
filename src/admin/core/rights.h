#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The rights of a role, one typed table: each right with the cy_role column
// of its group, its position in the group's string and its caption. The
// role dialog builds its tree from it, screens enable their buttons from it
// and the actions check it, so a right is named once.
namespace admin {

enum class Right {
    // hyxf 会员消费
    CheckIn = 1, Sale, MemberReturn, Payment, PaymentPrint, MemberEvents, AddReminder, ModifyReminder,
    DeleteReminder, AddRedemption, DeleteRedemption, ChooseLocker, RenewLocker, ChooseCoach, ClearCoach,
    ChangeLateFee, AddProspect, ModifyProspect, DeleteProspect, PrintProspects,
    // hygl 会员管理
    MemberRecords, MemberPayment, AddMember, ModifyMember, DeleteMember, ChangeCardPrice, ChangeDaysVisits,
    ExportMembers, Reminders, Coaching, PaymentStatistics, Leave, VisitStatistics,
    // tjbb 统计报表
    ConsumptionStatistics, LockerQuery, RedemptionStatistics, BusinessReport, StaffPerformance,
    ReportVisitStatistics,
    // spsz 商品设置
    Goods, GoodsReceipt, GoodsReturn, StockQuery, PurchaseQuery, SalesQuery,
    // xtsz 系统设置
    CardTypes, LockerSetup, Staff, Operators, Roles, Skins, Backup, Restore, OtherSettings,
};

struct RightInfo {
    Right right;
    QString column;   // cy_role column of the group
    int position;     // 1-based position in the group's string
    QString caption;  // the role dialog's caption; also ends the refusal
};

// Every right, group by group and in position order.
const QList<RightInfo> &allRights();
const RightInfo &rightInfo(Right right);

// The role grants the right.
bool granted(const QString &roleSn, Right right);
// The refusal an action shows when the operator's role lacks the right:
// "您没有权限进行" + caption + "！".
QString refusalText(Right right);
// Empty when the role of the operator (by name) grants the right, else
// refusalText. An operator without a row or role has no right.
QString refusalFor(const QString &operatorName, Right right);

// The five rights groups of a role and their rights, in the order of the role
// dialog's check tree. A role's rights are one string per group column, one
// character per right: "1" granted, "0" refused.
struct RightsGroup {
    QString column;       // cy_role column holding the group's string
    QString caption;      // group node caption
    QStringList rights;   // captions of the rights, position 1 first
};

const QList<RightsGroup> &rightsGroups();

// The ticked state of every right, group by group in tree order.
using RightsChecks = QList<QList<bool>>;

// One string per group, exactly as long as the group: "1" for a ticked right.
QStringList rightsStrings(const RightsChecks &checks);

// The ticked state the stored strings give (same group order as the columns
// of rightsGroups()); a position beyond a string's end is unticked.
RightsChecks rightsChecks(const QStringList &strings);

}  // namespace admin
