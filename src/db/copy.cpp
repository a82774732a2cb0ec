#include "db/copy.h"

#include "db/engine.h"
#include "db/schema.h"
#include "db/schema_tables.h"
#include "db/sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace db {
namespace {

// Rows read from the source at a time: a club's largest ledgers do not sit
// in memory whole.
constexpr int PageRows = 5000;
// Values bound to one insert at most: well within what either engine takes
// in one statement.
constexpr int BatchValues = 2000;

struct CopiedTable {
    QString name;
    QStringList columns;  // id first
    QStringList texts;    // the text columns
};

QList<CopiedTable> copiedTables()
{
    QList<CopiedTable> tables;
    for (const QString &name : tableNames()) {
        for (const schema::Table &table : schema::tables()) {
            if (name != QLatin1String(table.name)) continue;
            CopiedTable copied{name, {QStringLiteral("id")}, {}};
            for (const schema::Column &column : table.columns) {
                copied.columns << QLatin1String(column.name);
                if (column.type == schema::Text) copied.texts << QLatin1String(column.name);
            }
            tables << copied;
        }
    }
    tables << CopiedTable{QStringLiteral("cy_skin"), {QStringLiteral("id"), QStringLiteral("skin_name")},
                          {QStringLiteral("skin_name")}};
    return tables;
}

// Runs the rest of a scope on another connection of this thread.
class OnConnection {
public:
    explicit OnConnection(const QString &name) : before_(connection().connectionName())
    {
        useConnection(name);
    }
    ~OnConnection() { useConnection(before_ == QLatin1String(QSqlDatabase::defaultConnection) ? QString() : before_); }

private:
    QString before_;
};

QSqlDatabase open(const QString &name)
{
    QSqlDatabase database = QSqlDatabase::database(name, false);
    if (!database.isOpen()) throw DbError(QStringLiteral("no open connection named ") + name);
    return database;
}

}  // namespace

void copyClub(const QString &from, const QString &to)
{
    const QSqlDatabase source = open(from);
    const QSqlDatabase target = open(to);
    OnConnection onTarget(to);
    Transaction transaction;
    for (const CopiedTable &table : copiedTables()) {
        execSql(QStringLiteral("delete from %1").arg(table.name));
        // Rows go in by batches, many to a statement: on a server each
        // statement is a round trip.
        const int columns = int(table.columns.size());
        const int batchRows = std::max(1, BatchValues / columns);
        auto insertOf = [&](int rows) {
            QStringList marks;
            for (int i = 0; i < columns; ++i) marks << QStringLiteral("?");
            const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
            QStringList values;
            for (int r = 0; r < rows; ++r) values << row;
            QSqlQuery insert(target);
            if (!insert.prepare(QStringLiteral("insert into %1 (%2) values %3")
                                    .arg(table.name, table.columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')))))
                throw DbError(target, insert.lastError());
            return insert;
        };
        QSqlQuery fullBatch = insertOf(batchRows);
        QVariantList pending;
        auto flush = [&](QSqlQuery &insert) {
            for (int i = 0; i < pending.size(); ++i) insert.bindValue(i, pending.at(i));
            if (!insert.exec()) throw DbError(target, insert.lastError());
            pending.clear();
        };
        QSqlQuery read(source);
        read.setForwardOnly(true);
        if (!read.prepare(QStringLiteral("select %1 from %2 where id > ? order by id limit %3")
                              .arg(table.columns.join(QLatin1Char(',')), table.name)
                              .arg(PageRows)))
            throw DbError(source, read.lastError());
        qint64 after = -1;
        for (;;) {
            read.bindValue(0, after);
            if (!read.exec()) throw DbError(source, read.lastError());
            int rows = 0;
            while (read.next()) {
                for (int i = 0; i < columns; ++i) pending << read.value(i);
                if (pending.size() == batchRows * columns) flush(fullBatch);
                after = read.value(0).toLongLong();
                ++rows;
            }
            read.finish();
            if (rows < PageRows) break;
        }
        if (!pending.isEmpty()) {
            QSqlQuery lastBatch = insertOf(int(pending.size()) / columns);
            flush(lastBatch);
        }
        qint64 last = 0;
        {
            OnConnection onSource(from);
            last = lastCounter(table.name);
        }
        setLastCounter(table.name, std::max(last, after));
    }
    transaction.commit();
    // A server plans its queries by what it knows of each table's rows;
    // after a whole club arrives at once it learns them now, not minutes
    // later when its own housekeeping gets round to it.
    if (engineOf(target) == Engine::Postgres) execSql(QStringLiteral("analyze"));
}

QStringList compareClubs(const QString &from, const QString &to)
{
    QStringList differences;
    for (const CopiedTable &table : copiedTables()) {
        QStringList measures{QStringLiteral("count(*)"), QStringLiteral("coalesce(max(id),0)")};
        for (const QString &column : table.columns.mid(1)) {
            if (table.texts.contains(column))
                measures << QStringLiteral("coalesce(sum(length(%1)),0)").arg(column);
            else
                measures << QStringLiteral("coalesce(sum(%1),0)").arg(column);
        }
        const QString sql = QStringLiteral("select %1 from %2").arg(measures.join(QLatin1Char(',')), table.name);
        auto measure = [&](const QString &name) {
            QSqlQuery query(open(name));
            // Sums of 64-bit numbers as whole numbers (not doubles) on both engines.
            query.setNumericalPrecisionPolicy(QSql::HighPrecision);
            if (!query.exec(sql) || !query.next()) throw DbError(open(name), query.lastError());
            QStringList values;
            for (int i = 0; i < measures.size(); ++i) values << query.value(i).toString();
            return values;
        };
        const QStringList a = measure(from);
        const QStringList b = measure(to);
        QStringList names{QStringLiteral("rows"), QStringLiteral("highest id")};
        for (const QString &column : table.columns.mid(1)) names << column;
        for (int i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                differences << QStringLiteral("%1.%2: %3 <> %4").arg(table.name, names[i], a[i], b[i]);
    }
    return differences;
}

}  // namespace db
