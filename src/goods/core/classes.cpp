/*
 * Runs the catalogue's delete check and the branch delete inside one transaction, returning the
 * check's refusal or an empty string once committed.
 */
#include "goods/core/classes.h"

#include "db/sql.h"
#include "goods/core/catalogue.h"

namespace goods {

QString removeClassBranch(int cid, bool guardBuiltIn)
{
    db::Transaction transaction;
    const ClassDeleteCheck check = checkClassDelete(cid, guardBuiltIn);
    if (!check.deletable) return check.refusal;
    deleteClassBranch(cid);
    transaction.commit();
    return QString();
}

}  // namespace goods
