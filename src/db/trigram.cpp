#include "db/trigram.h"

#include "db/engine.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlQuery>

namespace db::trigram {
namespace {

// Characters, not UTF-16 units: the index cuts the text into runs of three
// characters.
int characters(const QString &text) { return int(text.toUcs4().size()); }

// A phrase of the index's query language: the text in double quotes, its own
// double quotes doubled, so every character is taken literally.
QString phrase(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

// Named as the schema names its indexes, which it is: no table of the club.
QString tableName() { return QStringLiteral("ix_cy_hyxx_hy_bh_parts"); }

QStringList createStatements()
{
    const QString t = tableName();
    if (currentEngine() == Engine::Postgres)
        // The server's trigram index over the card numbers in lower case
        // (the database's character type C folds the ASCII letters only, as
        // LIKE does on the file).
        return {QStringLiteral("create extension if not exists pg_trgm"),
                QStringLiteral("create index %1 on cy_hyxx using gin (lower(cast(hy_bh as text)) gin_trgm_ops)")
                    .arg(t)};
    return {
        // The index reads the card numbers from the member table itself
        // (by the member's id), and folds case as LIKE does (and beyond
        // ASCII, which the confirming LIKE takes back).
        QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(hy_bh, content='cy_hyxx', content_rowid='id', "
                       "tokenize='trigram case_sensitive 0')")
            .arg(t),
        QStringLiteral("INSERT INTO %1(%1) VALUES('rebuild')").arg(t),
        QStringLiteral("CREATE TRIGGER %1_ai AFTER INSERT ON cy_hyxx BEGIN "
                       "INSERT INTO %1(rowid, hy_bh) VALUES (new.id, new.hy_bh); END")
            .arg(t),
        QStringLiteral("CREATE TRIGGER %1_ad AFTER DELETE ON cy_hyxx BEGIN "
                       "INSERT INTO %1(%1, rowid, hy_bh) VALUES ('delete', old.id, old.hy_bh); END")
            .arg(t),
        QStringLiteral("CREATE TRIGGER %1_au AFTER UPDATE ON cy_hyxx "
                       "WHEN old.hy_bh IS NOT new.hy_bh OR old.id <> new.id BEGIN "
                       "INSERT INTO %1(%1, rowid, hy_bh) VALUES ('delete', old.id, old.hy_bh); "
                       "INSERT INTO %1(rowid, hy_bh) VALUES (new.id, new.hy_bh); END")
            .arg(t),
    };
}

QString dropStatement()
{
    if (currentEngine() == Engine::Postgres) return QStringLiteral("DROP INDEX IF EXISTS %1").arg(tableName());
    return QStringLiteral("DROP TABLE IF EXISTS %1").arg(tableName());
}

bool available()
{
    const QSqlDatabase connection = db::connection();
    if (!hasTrigramIndex(connection)) return false;
    // One question per open connection: its file either has the index or not
    // (a file is never given the index while the desks have it open).
    struct Known {
        QString file;
        bool present;
    };
    thread_local QHash<const void *, Known> known;
    const QVariant handle = connection.driver()->handle();
    const void *key = handle.isValid() ? *static_cast<void *const *>(handle.constData()) : nullptr;
    const auto it = known.constFind(key);
    if (it != known.constEnd() && it->file == connection.databaseName()) return it->present;
    const bool present = currentEngine() == Engine::Postgres
                             ? indexesOfTable(QStringLiteral("cy_hyxx")).contains(tableName())
                             : tableExists(tableName());
    known.insert(key, {connection.databaseName(), present});
    return present;
}

std::optional<Statement> containsCondition(const QString &alias, const QStringList &texts, const QStringList &patterns)
{
    if (texts.isEmpty() || texts.size() != patterns.size()) return std::nullopt;
    for (const QString &text : texts)
        if (characters(text) < 3) return std::nullopt;
    if (!available()) return std::nullopt;
    if (currentEngine() == Engine::Postgres) {
        QStringList likes;
        Statement condition;
        for (const QString &pattern : patterns) {
            likes << QStringLiteral("lower(cast(%1.hy_bh as text)) like lower(?) escape '\\'").arg(alias);
            condition.binds << pattern;
        }
        condition.sql = QStringLiteral("(%1)").arg(likes.join(QStringLiteral(" or ")));
        return condition;
    }
    QStringList phrases;
    QStringList likes;
    Statement condition;
    for (const QString &text : texts) phrases << phrase(text);
    condition.binds << phrases.join(QStringLiteral(" OR "));
    for (const QString &pattern : patterns) {
        likes << QStringLiteral("%1.hy_bh like ? escape '\\'").arg(alias);
        condition.binds << pattern;
    }
    condition.sql = QStringLiteral("%1.id in (select rowid from %2 where %2 match ?) and (%3)")
                        .arg(alias, tableName(), likes.join(QStringLiteral(" or ")));
    return condition;
}

}  // namespace db::trigram
