#pragma once
#include "db/sql.h"

#include <QList>
#include <QString>

// The club's staff (cy_user) as the member and sale screens offer them. A
// staff member's duty (du_sn) says what they do; the duties the screens
// pick staff by are the three seeded ones below.
namespace members {

namespace duty {
inline const QString coach = QStringLiteral("100001");         // 健身教练
inline const QString consultant = QStringLiteral("100002");    // 会籍顾问
inline const QString privateCoach = QStringLiteral("100003");  // 私人教练
}  // namespace duty

// The staff with the duty as {u_sn, u_name}, in the order they were added.
QList<db::KeyText> staffWithDuty(const QString &duty);
// Fitness coaches, membership consultants and private coaches.
QList<db::KeyText> coachNames();
QList<db::KeyText> consultantNames();
QList<db::KeyText> privateCoachNames();
// Every staff member as {u_sn, u_name} by running number: who may serve a
// sale line that needs service.
QList<db::KeyText> staffNames();
// The coach chooser of the desk: fitness coaches and private coaches, each
// row with its duty name (du_name), in the order they were added.
db::Statement coachChoiceQuery();

}  // namespace members
