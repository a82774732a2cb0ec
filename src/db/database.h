#pragma once
#include <QString>

namespace db {

struct OpenResult {
    bool ok = false;
    bool created = false;  // the file did not exist and was built
    QString error;         // the engine's message when !ok
};

// The database file: $CLUB_DB when set, else data/jsf.db below the program
// folder.
QString defaultDatabasePath();

// Opens the file on the default connection (WAL journal, full sync, waits
// for other desks). A missing file is created with every table, the seed
// rows and the skin row; an existing file is never changed.
OpenResult openDatabase(const QString &path);
void closeDatabase();

// Opens another connection, named `name`, on an existing database file, set
// up like the default one; nothing is created. For a worker thread, which
// then works on it through useConnection (sql.h).
OpenResult openConnection(const QString &path, const QString &name);
void closeConnection(const QString &name);

}  // namespace db
