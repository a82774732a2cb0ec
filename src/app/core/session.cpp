/*
 * Keeps one Session per run in a function-local static and passes its current operator or role to
 * the db rights, log and parameter calls.
 */
#include "app/core/session.h"

#include "db/routines.h"

namespace app {

Session &session()
{
    static Session instance;
    return instance;
}

bool hasRight(const QString &column, int position) { return db::hasRight(session().currentRole, column, position); }

void writeLog(const QString &note) { db::writeLog(session().currentOperator, note); }

void loadParameters() { session().params = db::loadParameters(); }

}  // namespace app
