#pragma once
#include <QString>
#include <QStringList>
#include <QList>
#include <QPair>

// The tables of the club database, their seed rows, and the operations that
// build them.
namespace db {

// The forty tables in the order initialiseDatabase rebuilds them
// (cy_skin is not among them).
QStringList tableNames();

// Drops the table when it exists and builds it anew with its indexes and
// seed rows. Atomic: on failure the table is as it was and DbError is thrown.
// A name that is not one of the forty throws DbError and changes nothing.
void recreateTable(const QString &name);

// Rebuilds all forty tables in their order, in one transaction: a failure
// part-way leaves the database as it was and throws the engine's error.
// cy_skin is never touched.
void initialiseDatabase();

// Creates cy_skin when it is missing and gives it its one row (the default
// skin) when it has none; a stored skin is kept.
void ensureSkinTable();

// Builds each index of the tables that the club's database lacks (a club
// made by an earlier version of the programs), in one transaction; an index
// already there is left alone. Run when a club is opened.
void ensureIndexes();

// The declared indexes of a table: each one's name and the statement that
// builds it (a bulk load drops them and builds them again at its end).
QList<QPair<QString, QString>> declaredIndexes(const QString &table);

// The skin a new database starts with.
QString defaultSkinName();

}  // namespace db
