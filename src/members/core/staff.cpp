/*
 * Lists staff from cy_user for the screens' pick lists. The three duty lists are staffWithDuty
 * with a fixed du_sn, ordered by id. staffNames reads every staff member. coachChoiceQuery returns
 * an unexecuted statement for the two coach duties.
 */
#include "members/core/staff.h"

namespace members {

QList<db::KeyText> staffWithDuty(const QString &duty)
{
    return db::keyTexts(QStringLiteral("select u_sn,u_name from cy_user where du_sn=? order by id"), {duty});
}

QList<db::KeyText> coachNames() { return staffWithDuty(duty::coach); }
QList<db::KeyText> consultantNames() { return staffWithDuty(duty::consultant); }
QList<db::KeyText> privateCoachNames() { return staffWithDuty(duty::privateCoach); }

QList<db::KeyText> staffNames()
{
    return db::keyTexts(QStringLiteral("select u_sn,u_name from cy_user order by u_sn"));
}

db::Statement coachChoiceQuery()
{
    // The inner join drops coaches whose du_sn has no cy_duty row.
    return {QStringLiteral("select a.*,b.du_name from cy_user a,cy_duty b where a.du_sn=b.du_sn and "
                           "(a.du_sn=? or a.du_sn=?) order by a.id"),
            {duty::coach, duty::privateCoach}};
}

}  // namespace members
