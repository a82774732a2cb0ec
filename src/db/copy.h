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
// in through the server's bulk path (COPY ... FROM STDIN). `copied` hears of
// each table when its rows are in, with their number.
using CopyProgress = std::function<void(const QString &table, qint64 rows)>;
void copyClub(const QString &from, const QString &to, const CopyProgress &copied = {});

// What the two connections' clubs disagree on, table by table: the row
// count, the highest id and, per column, the sum of the numbers or of the
// lengths of the texts. Empty when they agree.
QStringList compareClubs(const QString &from, const QString &to);

}  // namespace db
