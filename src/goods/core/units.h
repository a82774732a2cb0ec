#pragma once
#include "db/sql.h"

#include <QList>
#include <QString>

// Units of goods as the units dialog and the goods dialog list them. Adding
// and deleting a unit stay with the catalogue.
namespace goods {

// The unit list: the newest unit first.
db::Statement unitListQuery();
// The unit names as drop-down items {dw_sn, dw_name}, the newest first.
QList<db::KeyText> unitNames();

}  // namespace goods
