#pragma once
#include "admin/core/rights.h"
#include "db/sql.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Roles: saving a role from the dialog and the list's checks before modify
// and delete. A function returning QString gives the refusal to show, or an
// empty text when the action may go on.
namespace admin {

// The role every right belongs to; built in and protected.
inline const QString adminRoleSn = QStringLiteral("100001");

struct RoleRow {
    int id = 0;
    QString sn;
    QString name;
    QStringList rights;  // hyxf, hygl, tjbb, spsz, xtsz as stored
};

std::optional<RoleRow> loadRole(int id);

// The role list: every role in the order they were added.
db::Statement roleListQuery();
// The roles as drop-down items {r_sn, r_name}, in the same order.
QList<db::KeyText> roleItems();

// What the role dialog does.
enum class RoleEdit { Add, Modify };

// Add appends a role with the next running number; Modify changes name and
// rights of the role with that id (its r_sn stays). Refuses an empty name.
QString saveRole(RoleEdit mode, int id, const QString &typedName, const RightsChecks &checks);

// Before the dialog opens to modify a role.
QString roleModifyRefusal(const QString &sn);
// Before the question: a role still used by an operator, then the built-in role.
QString roleDeleteRefusal(const QString &sn);
void deleteRole(int id);

}  // namespace admin
