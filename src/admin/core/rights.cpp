/*
 * Holds the one table of rights: five cy_role group columns, each with its caption and its rights
 * captions in order. allRights numbers these captions into Right values and 1-based positions, and
 * rightsGroups gives the same groups to the role dialog. granted and refusalFor check a role
 * through db::hasRight using a right's column and position. rightsStrings and rightsChecks convert
 * between the dialog's ticks and the stored strings of '1' and '0', one string per column. Both
 * derived tables are function-local statics built once on first use.
 */
#include "admin/core/rights.h"

#include "db/routines.h"
#include "db/sql.h"

namespace admin {

namespace {

struct Group {
    const char *column;
    QString caption;
    QStringList rights;
};

// The captions of each group, position 1 first.
const QList<Group> &groupTable()
{
    // The order of the groups and captions must match the Right enum. Adding or moving a caption
    // here shifts the Right that every later caption is matched to, so the enum must change along
    // with it.
    static const QList<Group> groups = {
        {"hyxf", QStringLiteral("会员消费"),
         {QStringLiteral("会员登记"), QStringLiteral("增加消费"), QStringLiteral("会员退货"),
          QStringLiteral("会员交费"), QStringLiteral("会员交费打印"), QStringLiteral("会员事件管理"),
          QStringLiteral("增加提醒"), QStringLiteral("修改提醒"), QStringLiteral("删除提醒"),
          QStringLiteral("增加兑换商品"), QStringLiteral("删除兑换商品"), QStringLiteral("选择衣柜"),
          QStringLiteral("衣柜续费"), QStringLiteral("选择教练"), QStringLiteral("清除教练"),
          QStringLiteral("修改衣柜超期滞纳金"), QStringLiteral("增加意向会员"), QStringLiteral("修改意向会员"),
          QStringLiteral("删除意向会员"), QStringLiteral("打印、导出意向会员")}},
        {"hygl", QStringLiteral("会员管理"),
         {QStringLiteral("会员信息查看"), QStringLiteral("会员交费"), QStringLiteral("增加会员"),
          QStringLiteral("修改会员"), QStringLiteral("删除会员"), QStringLiteral("增加会员时修改卡的售价"),
          QStringLiteral("增加会员时修改有效天数、有效次数"), QStringLiteral("导出会员信息"),
          QStringLiteral("事件提醒"), QStringLiteral("私教管理"), QStringLiteral("会员交费统计"),
          QStringLiteral("会员请假管理"), QStringLiteral("会员来访统计")}},
        {"tjbb", QStringLiteral("统计报表"),
         {QStringLiteral("会员消费统计"), QStringLiteral("衣柜查询管理"), QStringLiteral("兑换商品统计"),
          QStringLiteral("营业报表"), QStringLiteral("员工业绩管理"), QStringLiteral("会员来访统计")}},
        {"spsz", QStringLiteral("商品设置"),
         {QStringLiteral("商品基本信息"), QStringLiteral("商品进货"), QStringLiteral("商品退货"),
          QStringLiteral("商品库存查询"), QStringLiteral("商品采购查询"), QStringLiteral("商品消费查询")}},
        {"xtsz", QStringLiteral("系统设置"),
         {QStringLiteral("会员卡类型"), QStringLiteral("衣柜设置"), QStringLiteral("员工设置"),
          QStringLiteral("操作员设置"), QStringLiteral("角色设置"), QStringLiteral("更换皮肤"),
          QStringLiteral("数据备份"), QStringLiteral("数据恢复"), QStringLiteral("其他设置")}},
    };
    return groups;
}

}  // namespace

const QList<RightInfo> &allRights()
{
    // The enum lists the rights in the same order as the groups above.
    static const QList<RightInfo> rights = [] {
        QList<RightInfo> list;
        // Numbering runs on across the groups. The 20 captions of hyxf take CheckIn (1) to
        // PrintProspects (20), so the first caption of hygl becomes MemberRecords (21) at position
        // 1.
        int next = int(Right::CheckIn);
        for (const Group &g : groupTable())
            for (int p = 0; p < g.rights.size(); ++p)
                list.append({Right(next++), QString::fromLatin1(g.column), p + 1, g.rights[p]});
        return list;
    }();
    return rights;
}

// The list index is the enum value minus CheckIn, so MemberRecords (21) reads entry 20. The
// argument must be a Right from the enum.
const RightInfo &rightInfo(Right right) { return allRights().at(int(right) - int(Right::CheckIn)); }

bool granted(const QString &roleSn, Right right)
{
    const RightInfo &info = rightInfo(right);
    return db::hasRight(roleSn, info.column, info.position);
}

QString refusalText(Right right)
{
    return QStringLiteral("您没有权限进行") + rightInfo(right).caption + QStringLiteral("！");
}

QString refusalFor(const QString &operatorName, Right right)
{
    const QString role = db::getScalar(QStringLiteral("select r_sn from cy_admin where a_name=?"), {operatorName});
    // An operator with no row gives an empty role, which returns the refusal without calling
    // granted.
    return !role.isEmpty() && granted(role, right) ? QString() : refusalText(right);
}

const QList<RightsGroup> &rightsGroups()
{
    static const QList<RightsGroup> groups = [] {
        QList<RightsGroup> list;
        for (const Group &g : groupTable()) list.append({QString::fromLatin1(g.column), g.caption, g.rights});
        return list;
    }();
    return groups;
}

QStringList rightsStrings(const RightsChecks &checks)
{
    QStringList strings;
    const QList<RightsGroup> &groups = rightsGroups();
    for (int g = 0; g < groups.size(); ++g) {
        QString text;
        for (int p = 0; p < groups[g].rights.size(); ++p) {
            // Groups or positions missing from checks count as unticked, so the strings are always
            // full length. Ticking only the first right of group 0 gives "1" followed by 19 "0"
            // for hyxf, and all-zero strings for the other four groups.
            const bool on = g < checks.size() && p < checks[g].size() && checks[g][p];
            text += on ? QLatin1Char('1') : QLatin1Char('0');
        }
        strings << text;
    }
    return strings;
}

RightsChecks rightsChecks(const QStringList &strings)
{
    RightsChecks checks;
    const QList<RightsGroup> &groups = rightsGroups();
    for (int g = 0; g < groups.size(); ++g) {
        // A missing string reads as empty, which leaves its whole group unticked.
        const QString text = g < strings.size() ? strings[g] : QString();
        QList<bool> group;
        for (int p = 0; p < groups[g].rights.size(); ++p)
            group << (p < text.size() && text[p] == QLatin1Char('1'));
        checks << group;
    }
    return checks;
}

}  // namespace admin
