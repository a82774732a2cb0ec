#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Copying a whole club between two databases, of either engine: a club
// moved from one PC's file to a server and back, and the backup file (a
// database file) taken of a club on a server.
namespace db {

// Copies every table of the club (cy_skin included) from the open
// connection `from` into the open connection `to`, in one transaction of
// `to`: every row with its id, and each table's counter, so that no id is
// handed out again. The destination's rows are replaced. Throws DbError;
// the destination is then as it was. From a file onto a server the rows go
// in through the server's bulk path (COPY ... FROM STDIN).
// `progress`, when given, hears the rows copied so far and the rows in all;
// `copied` hears of each table when its rows are in, with their number.
using RowProgress = std::function<void(qint64 done, qint64 total)>;
using CopyProgress = std::function<void(const QString &table, qint64 rows)>;
void copyClub(const QString &from, const QString &to, const RowProgress &progress = {},
              const CopyProgress &copied = {});

// What the club database of connection `from` (an SQLite file) lacks of
// the tables and columns the programs read: a missing table by its name, a
// missing column of a table that is there as "table.column" (the tables
// first, then the columns). A view or a
// virtual table of a table's name counts as missing. Empty when the file
// holds every table and column (cy_skin may be missing: the skin stays as
// it is). Throws DbError.
QStringList missingClubParts(const QString &from);

// Copies the rows of the club in the SQLite file at `file` into the club of
// the SQLite connection `to`, as copyClub does, but by the engine itself
// (the file is attached read-only), which is many times faster for a large
// club. Only the columns of the programs' own tables are read; whatever
// else the file holds (its triggers, views, indexes, other tables) is
// neither run nor carried over. Run missingClubParts on the file first.
// One transaction of `to`; throws DbError, and `to` is then as it was.
void copyClubFromFile(const QString &file, const QString &to, const RowProgress &progress = {});

// What the two connections' clubs disagree on, table by table: the row
// count, the highest id and, per column, the sum of the numbers or of the
// lengths of the texts. Empty when they agree.
QStringList compareClubs(const QString &from, const QString &to);

}  // namespace db
