/*
 * Turns the declarations of schema_tables into SQL and runs it. recreateTable drops a table,
 * creates it with a leading id counter column and its declared columns, builds its declared
 * indexes and inserts its seed rows, all inside one Transaction; initialiseDatabase does that for
 * each name of rebuildOrder under an outer Transaction. ensureIndexes and declaredIndexes reuse
 * indexName and indexStatement, so an index is recognised by the name indexName gives it. The
 * engine's type names come from textType, intType, moneyType, bitType and counterType.
 */
#include "db/schema.h"

#include "db/engine.h"
#include "db/schema_tables.h"
#include "db/sql.h"
#include "db/trigram.h"

#include <QSet>

namespace db {
namespace {

// Tables are rebuilt in this order.
const char *const rebuildOrder[] = {
    "cy_company", "cy_xtcs", "cy_hyklx", "cy_ygxx", "cy_user", "cy_duty", "cy_admin", "cy_role",
    "cy_backup", "cy_print", "cy_goodsclass", "cy_goods", "cy_dw", "cy_jhd", "cy_tempspxf",
    "cy_hyxx", "cy_jsxq", "cy_hyjfjl", "cy_log", "cy_ygczjl", "cy_hybk", "cy_import",
    "cy_importchk", "cy_importdata", "cy_hyqj", "cy_sjjl", "cy_sjxm", "cy_sjxf", "cy_tx", "cy_hysk",
    "cy_hyxf", "cy_ygjf", "cy_hygd", "cy_jelj", "cy_sjlx", "cy_hysj", "cy_dhsp", "cy_dhsptmp",
    "cy_yxhy", "cy_printset",
};

// The column kinds in the engine's type names.
QString columnType(const schema::Column &column)
{
    QString type;
    // The kind picks the engine's type name; for example hy_sn of cy_hyxx, a Text declared
    // notNull, becomes textType() followed by NOT NULL.
    switch (column.type) {
    case schema::Text: type = textType(); break;
    case schema::Int: type = intType(); break;
    case schema::Money: type = moneyType(); break;
    case schema::Bit: return bitType();
    }
    if (column.notNull) type += QStringLiteral(" NOT NULL");
    return type;
}

// Case-sensitive scan of the declarations. The pointer refers into the static vector of
// schema::tables(), so it outlives the call; nullptr means the name is not declared.
const schema::Table *findTable(const QString &name)
{
    for (const schema::Table &table : schema::tables()) {
        if (name == QLatin1String(table.name)) return &table;
    }
    return nullptr;
}

QString createStatement(const schema::Table &table)
{
    // Declarations never list id: each table gets it first, as counterType(), so cy_duty becomes
    // CREATE TABLE cy_duty (id …, du_sn …, du_name …).
    QStringList parts{QStringLiteral("id ") + counterType()};
    for (const schema::Column &column : table.columns)
        parts << QLatin1String(column.name) + QLatin1Char(' ') + columnType(column);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(table.name), parts.join(QStringLiteral(", ")));
}

QString indexName(const schema::Index &index)
{
    const QStringList columns = QString::fromLatin1(index.columns).split(QLatin1Char(','));
    // Columns join with underscores and the tag follows: "hy_sn,hk_sn" on cy_hyxx gives
    // ix_cy_hyxx_hy_sn_hk_sn, and the tag "open" keeps the partial hs_rq index of cy_hysk
    // (ix_cy_hysk_hs_rq_open) apart from the plain one.
    QString name = QStringLiteral("ix_%1_%2").arg(QLatin1String(index.table), columns.join(QLatin1Char('_')));
    if (index.tag) name += QLatin1Char('_') + QLatin1String(index.tag);
    return name;
}

QString indexStatement(const schema::Index &index)
{
    const QStringList columns = QString::fromLatin1(index.columns).split(QLatin1Char(','));
    const QString name = indexName(index);
    QString statement = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                            .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), name, QLatin1String(index.table),
                                 columns.join(QStringLiteral(", ")));
    // A where text makes a partial index, e.g. CREATE INDEX ix_cy_hysk_hs_rq_open ON cy_hysk
    // (hs_rq) WHERE hs_zt=0.
    if (index.where) statement += QStringLiteral(" WHERE ") + QLatin1String(index.where);
    return statement;
}

void insertSeed(const schema::Seed &seed)
{
    QStringList marks;
    // One placeholder per named column; each row binds by position, so its values must follow the
    // column list.
    for (int i = 0; i < seed.columns.size(); ++i) marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(QLatin1String(seed.table), seed.columns.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", ")));
    for (const QVariantList &row : seed.rows) execSql(sql, row);
}

}  // namespace

QStringList tableNames()
{
    QStringList names;
    for (const char *name : rebuildOrder) names << QLatin1String(name);
    return names;
}

void recreateTable(const QString &name)
{
    const schema::Table *table = findTable(name);
    if (!table) throw DbError(QStringLiteral("未知的数据表：%1").arg(name));

    Transaction transaction;
    // Dropping a table drops its indexes; its old rows are gone for good once
    // this commits.
    // The member table's card number part index goes and comes with it.
    const bool cardParts = name == QLatin1String("cy_hyxx") && hasTrigramIndex(connection());
    if (cardParts) execSql(trigram::dropStatement());
    execSql(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table->name)));
    execSql(createStatement(*table));
    for (const schema::Index &index : schema::indexes()) {
        if (name == QLatin1String(index.table)) execSql(indexStatement(index));
    }
    if (cardParts)
        for (const QString &statement : trigram::createStatements()) execSql(statement);
    // Seed rows go in after the indexes, so the unique ones already check them.
    for (const schema::Seed &seed : schema::seeds()) {
        if (name == QLatin1String(seed.table)) insertSeed(seed);
    }
    transaction.commit();
}

void initialiseDatabase()
{
    Transaction transaction;
    for (const QString &name : tableNames()) recreateTable(name);
    transaction.commit();
}

void ensureIndexes()
{
    // Two reads of the catalogue, whatever the number of tables: this runs
    // each time a club is opened.
    QSet<QString> tables;
    // Both sides are lower-cased so names match whatever case the catalogue reports. An index
    // counts as present by its name alone, and only tables that exist get theirs.
    for (const QString &table : tablesOfDatabase()) tables.insert(table.toLower());
    QSet<QString> present;
    for (const QString &index : indexesOfDatabase()) present.insert(index.toLower());
    QList<const schema::Index *> missing;
    for (const schema::Index &index : schema::indexes())
        if (tables.contains(QString::fromLatin1(index.table).toLower()) && !present.contains(indexName(index).toLower()))
            missing << &index;
    if (missing.isEmpty()) return;
    Transaction transaction;
    for (const schema::Index *index : missing) execSql(indexStatement(*index));
    transaction.commit();
}

QList<QPair<QString, QString>> declaredIndexes(const QString &table)
{
    QList<QPair<QString, QString>> found;
    for (const schema::Index &index : schema::indexes())
        if (table.compare(QLatin1String(index.table), Qt::CaseInsensitive) == 0)
            found.append({indexName(index), indexStatement(index)});
    return found;
}

QString defaultSkinName() { return QStringLiteral("Office2007Blue"); }

void ensureSkinTable()
{
    Transaction transaction;
    execSql(QStringLiteral("CREATE TABLE IF NOT EXISTS cy_skin (id %1, skin_name %2)").arg(counterType(), textType()));
    // The default row is written only when cy_skin has no row, so a chosen skin survives every
    // call.
    if (!exists(QStringLiteral("SELECT skin_name FROM cy_skin")))
        execSql(QStringLiteral("INSERT INTO cy_skin (skin_name) VALUES (?)"), {defaultSkinName()});
    transaction.commit();
}

}  // namespace db
