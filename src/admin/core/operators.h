#pragma once
#include "db/sql.h"

#include <QString>
#include <optional>

// Operators: saving from the operator dialog, the list's delete checks and
// the password change. A function returning QString gives the refusal to
// show, or an empty text when the action went through.
namespace admin {

// The built-in operator and its running number.
inline const QString adminOperatorName = QStringLiteral("admin");
inline const QString adminOperatorSn = QStringLiteral("100001");

struct OperatorRow {
    int id = 0;
    QString sn;
    QString name;
    QString roleSn;
};

std::optional<OperatorRow> loadOperator(int id);
// The operator list: every operator with the name of the role (r_name), in
// the order they were added.
db::Statement operatorListQuery();

struct OperatorInput {
    QString mode;        // "add" or "modi"
    int id = 0;          // the row being changed ("modi")
    QString name;        // as typed
    QString roleSn;      // key of the chosen role
    QString password;    // as typed; "modi" keeps the stored one when empty
    QString password2;   // the repeated password
};

// What a save stored: the name before and after, and the role.
struct OperatorSaved {
    QString oldName;  // empty for a new operator
    QString name;
    QString roleSn;
};

// Checks in order (name, the two passwords, a name already taken) and saves.
// The caller brings the logged-in operator up to date from what was saved.
QString saveOperator(const OperatorInput &input, OperatorSaved *saved = nullptr);

// Before the question: an operator who has booked business, then the
// built-in operator.
QString operatorDeleteRefusal(const QString &name, const QString &sn);
// Deletes the operator after the same checks, run again inside the delete's
// transaction on the operator as stored now: business booked since the
// question still refuses. Returns the refusal, or empty when the operator
// is deleted (or was already gone).
QString deleteOperator(const QString &sn);

// The password dialog: new passwords must agree, the current one must open
// the stored one; then the new one is stored.
QString changePassword(const QString &operatorName, const QString &current, const QString &newPassword,
                       const QString &repeated);

}  // namespace admin
