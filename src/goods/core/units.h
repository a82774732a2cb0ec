#pragma once
#include "db/sql.h"

#include <QList>
#include <QString>

// Units of goods as the units dialog and the goods dialog show them. Adding
// a unit and the delete check stay with the catalogue.
namespace goods {

// The unit list: the newest unit first.
db::Statement unitListQuery();
// The unit names as drop-down items {dw_sn, dw_name}, the newest first.
QList<db::KeyText> unitNames();
// Deletes the unit after the catalogue's check, run again inside the
// delete's transaction on the unit as stored now: goods that took the unit
// since the operator was asked still refuse the delete. Returns the
// refusal, or empty when the unit is deleted (or was already gone).
QString removeUnit(qint64 id);

}  // namespace goods
