/*
 * Builds the member picker rows by joining cy_hyxx to cy_hyklx. An optional caller fragment is
 * appended before the ordering by hy_sn.
 */
#include "members/core/memberlist.h"

#include <QSqlQuery>

namespace members {

QList<MemberListRow> selectionMembersWhere(const db::Statement &condition)
{
    // condition.sql goes between the join condition and the ordering, and its binds are passed in
    // order. An empty Statement gives the whole list.
    QSqlQuery query = db::exec(QStringLiteral("select a.hy_sn,a.hy_bh,a.hy_name,b.hk_name,a.hy_jrrq,a.hy_note,a.hy_jm "
                                              "from cy_hyxx a,cy_hyklx b where a.hk_sn=b.hk_sn")
                                   + condition.sql + QStringLiteral(" order by a.hy_sn"),
                               condition.binds);
    QList<MemberListRow> rows;
    while (query.next()) {
        MemberListRow row;
        row.hy_sn = query.value(0).toString();
        row.hy_bh = query.value(1).toString();
        row.hy_name = query.value(2).toString();
        row.hk_name = query.value(3).toString();
        row.hy_jrrq = query.value(4).toString();
        row.hy_note = query.value(5).toString();
        row.hy_jm = query.value(6).toString();
        rows.append(row);
    }
    return rows;
}

QList<MemberListRow> selectionMembers(const QString &exceptSn)
{
    // An empty exceptSn excludes no one.
    if (exceptSn.isEmpty()) return selectionMembersWhere({});
    // Leaves out only the member with that exact hy_sn.
    return selectionMembersWhere({QStringLiteral(" and a.hy_sn<>?"), {exceptSn}});
}

}  // namespace members
