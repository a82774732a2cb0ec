#pragma once
#include "db/sql.h"

#include <QList>

// Fitness needs (cy_jsxq): what members come to the club for. A need typed
// in a member dialog joins the list when the member is saved.
namespace members {

// Every need as {js_sn, js_name}, by running number.
QList<db::KeyText> fitnessNeeds();

}  // namespace members
