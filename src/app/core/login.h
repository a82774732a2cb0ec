#pragma once
#include "db/sql.h"

#include <QList>
#include <QString>

namespace app {

// The operators offered at login as {a_sn, a_name}, in the order they were
// added.
QList<db::KeyText> operatorNames();

// Checks an operator's name and typed password. On success the session
// holds the operator, the role and the account-set names, and the log has
// "登录系统". Throws db::DbError.
bool logIn(const QString &operatorName, const QString &typedPassword);

}  // namespace app
