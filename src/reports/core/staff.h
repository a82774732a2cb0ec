#pragma once
#include "db/sql.h"

#include <QList>
#include <QString>

// Keeping the staff list (cy_user) and the duties (cy_duty). Staff are
// referred to everywhere else by name, so a name is unique; the three
// seeded duties are kept for good (the member and coaching screens pick
// staff by them).
namespace reports {

// The staff states.
inline const QString stateActive = QStringLiteral("正常");
inline const QString stateLeft = QStringLiteral("离职");
inline const QString stateOther = QStringLiteral("其它");

// The staff list: text found in the name, short code, telephone or address;
// an empty duty code for every duty; staff who left only when asked for.
// Rows carry every cy_user column and du_name, in the order they were added.
db::Statement staffList(const QString &text, const QString &dutySn, bool withLeft);

struct StaffEntry {
    QString name;
    QString dutySn;
    QString state = stateActive;
    QString tele;
    QString address;
    QString note;
};

// Adds a staff member; returns the refusal, or empty when it was stored.
// The new code goes to *sn when given.
QString addStaff(const StaffEntry &entry, QString *sn = nullptr);
// Changes the staff member with code uSn; the short code follows the name.
QString modifyStaff(const QString &uSn, const StaffEntry &entry);
// Deletes the staff member with the row id unless they sold private coaching
// ("该员工已经发生过业务，不能删除！"). The screen asks first.
QString staffDeleteRefusal(const QString &name);
QString deleteStaff(int id, const QString &name);

// Every duty as {du_sn, du_name} by id.
QList<db::KeyText> duties();
db::Statement dutyList();
// Adds a duty; returns the refusal, or empty with the new code in *sn.
QString addDuty(const QString &name, QString *sn = nullptr);
// Why the duty cannot be deleted, or empty.
QString dutyDeleteRefusal(const QString &dutySn);
QString deleteDuty(const QString &dutySn);

}  // namespace reports
