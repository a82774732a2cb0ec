#pragma once
#include "db/sql.h"

#include <QString>
#include <QStringList>

namespace db {

struct OpenResult {
    bool ok = false;
    bool created = false;  // the file did not exist (or was empty) and was built
    QString error;         // the engine's message when !ok
    DbError::Kind kind = DbError::Kind::Other;
    // The tables of the club that the file lacks, when that is why it was
    // not opened (kind MissingTable): another program's database.
    QStringList missingTables;
};

// Where the club is: $CLUB_DB when set (a file path or a server address,
// engine.h); else the location= of the [database] section of data/club.ini
// below the program folder, so that every PC of a club on a server starts
// the same way; else the file data/jsf.db there.
QString defaultDatabasePath();

// Opens the file on the default connection (WAL journal, full sync, waits
// for other desks). A missing file, or an empty one (zero bytes, as a copy
// that never got its content leaves it), is created with every table, the
// seed rows and the skin row; an existing file is never changed. A file
// without the tables the programs read at start and login is not this
// club's database: it is refused (kind MissingTable, missingTables) and left
// as it is.
//
// A server address opens the club's database on that server (it must
// exist): one without any table is built as an empty file is; one that
// lacks a start table is refused. A server that does not answer, or a wrong
// user or password, fails after a few seconds with the engine's message.
OpenResult openDatabase(const QString &path);

// The settings file data/club.ini below the program folder when it holds a
// server's password and other users of the computer may read it (its mode
// lets the group or others read); empty otherwise.
QString exposedSettingsFile();
// The operation log's warning about that file, or empty when there is none.
QString exposedSettingsWarning();
void closeDatabase();

// Opens another connection, named `name`, on an existing database file (or
// a server's database), set up like the default one; nothing is created. For a worker thread, which
// then works on it through useConnection (sql.h).
OpenResult openConnection(const QString &path, const QString &name);
void closeConnection(const QString &name);
// The same for a worker thread of a program: a connection named `name`,
// on the thread that calls this, to the same club (file or server, with
// its user and password) as the connection named `like` of another
// thread, set up the same way. `options` are added to the driver's.
OpenResult openConnectionLike(const QString &like, const QString &name, const QString &options = {});

}  // namespace db
