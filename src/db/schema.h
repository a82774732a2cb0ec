#pragma once
#include <QString>
#include <QStringList>

// The tables of the club database, their seed rows, and the operations that
// build them.
namespace db {

// The forty tables in the order initialiseDatabase rebuilds them
// (cy_skin is not among them).
QStringList tableNames();

// Drops the table when it exists and builds it anew with its seed rows.
// Atomic: on failure the table is as it was and DbError is thrown.
void recreateTable(const QString &name);

// Rebuilds all forty tables in their order, in one transaction: a failure
// part-way leaves the database as it was. cy_skin is never touched.
void initialiseDatabase();

// Creates cy_skin with its one row when the table is missing.
void ensureSkinTable();

}  // namespace db
