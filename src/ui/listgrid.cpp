#include "ui/listgrid.h"

#include "db/engine.h"
#include "db/money.h"
#include "db/sql.h"
#include "ui/messages.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <limits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ui {

QString formatCell(const GridColumn &column, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return QString();
    switch (column.kind) {
    case ColumnKind::Text:
        return value.toString();
    case ColumnKind::Money:
        return db::Money::fromDb(value).display();
    case ColumnKind::Decimal:
        return db::Money::fromDb(value).toFixed2();
    case ColumnKind::Integer:
        return QString::number(value.toLongLong());
    case ColumnKind::Date:
        return value.toString().left(10);
    case ColumnKind::Bit: {
        // A column that names no texts of its own reads 是/否.
        const QString text = db::bitOn(value) ? column.trueText : column.falseText;
        if (text == QLatin1String("True")) return QStringLiteral("是");
        if (text == QLatin1String("False")) return QStringLiteral("否");
        return text;
    }
    }
    return value.toString();
}

QVariant sheetValue(const GridColumn &column, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return QVariant();
    switch (column.kind) {
    case ColumnKind::Money:
        return db::Money::fromDb(value).roundedTo2().toDouble();
    case ColumnKind::Decimal:
        return db::Money::fromDb(value).toDouble();
    case ColumnKind::Integer:
        return QVariant::fromValue<qlonglong>(value.toLongLong());
    default:
        return formatCell(column, value);
    }
}

namespace {

constexpr int PageSize = ListGrid::PageSize;

QString withoutTrailingSemicolon(QString sql)
{
    sql = sql.trimmed();
    while (sql.endsWith(QLatin1Char(';'))) sql = sql.chopped(1).trimmed();
    return sql;
}

QString quoted(const QString &field)
{
    QString f = field;
    f.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + f + QLatin1Char('"');
}

bool isNumericKind(ColumnKind kind)
{
    return kind == ColumnKind::Money || kind == ColumnKind::Decimal || kind == ColumnKind::Integer;
}


// The query without its closing "order by" (outside brackets and quotes),
// for counting and summing: the order does not change a count, and without
// it the engine counts through its index instead of building every row.
// A query whose order is followed by a limit keeps it: the order chooses
// the rows.
QString withoutClosingOrder(const QString &sql)
{
    int depth = 0;
    QChar quote;
    int orderAt = -1;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) quote = c;
        else if (c == QLatin1Char('(')) ++depth;
        else if (c == QLatin1Char(')')) --depth;
        else if (depth == 0 && (i == 0 || !sql.at(i - 1).isLetterOrNumber())) {
            if (sql.mid(i, 5).compare(QLatin1String("limit"), Qt::CaseInsensitive) == 0
                && (i + 5 >= sql.size() || !sql.at(i + 5).isLetterOrNumber()))
                return sql;
            static const QRegularExpression orderBy(QStringLiteral("^order\\s+by\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
            if (orderBy.match(sql.mid(i, 12)).hasMatch()) orderAt = i;
        }
    }
    return orderAt < 0 ? sql : sql.left(orderAt);
}

// The number of the "limit n" that closes the query (at its very end, so
// outside any bracket, and without an offset); 0 when it has none.
int closingLimit(const QString &sql)
{
    static const QRegularExpression limit(QStringLiteral("\\blimit\\s+(\\d+)\\s*;?\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = limit.match(sql);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// How the pages of a query are read. A query that ends in an order by
// plain columns is read by its keys: each page asks for the rows after the
// last key read ("where <order> > <last key> ... limit n"), so a page far
// down the list costs what the first one does. The ids of the listed
// tables follow the query's own order as tie-breakers, so the key is unique
// and no row is skipped or read twice when rows are added or deleted
// between pages. Any other query (grouped, compound, limited, ordered by an
// expression) is read with an offset over the query as a derived table.
struct KeyPlan {
    bool usable = false;
    QString head;       // select list with the key columns appended, and the from clause
    QString from;       // the from clause alone
    QString where;      // the query's own condition; empty when it has none
    QStringList terms;  // the order's columns, tie-breakers last
    QVector<bool> descending;
};

struct SqlWord {
    int at;
    int end;
    QString lower;
};

// The words of a statement outside brackets and quotes.
QVector<SqlWord> topLevelWords(const QString &sql)
{
    QVector<SqlWord> words;
    int depth = 0;
    QChar quote;
    for (int i = 0; i < sql.size();) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) quote = c;
        else if (c == QLatin1Char('(')) ++depth;
        else if (c == QLatin1Char(')')) --depth;
        else if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            int j = i;
            while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_'))) ++j;
            if (depth == 0) words.append({i, j, sql.mid(i, j - i).toLower()});
            i = j;
            continue;
        }
        ++i;
    }
    return words;
}

KeyPlan planKeys(const QString &sql)
{
    KeyPlan plan;
    const QVector<SqlWord> words = topLevelWords(sql);
    if (words.size() < 4 || words[0].at != 0 || words[0].lower != QLatin1String("select")) return plan;
    if (words[1].lower == QLatin1String("distinct") || words[1].lower == QLatin1String("all")) return plan;
    static const QStringList refused = {QStringLiteral("group"),     QStringLiteral("having"),
                                        QStringLiteral("union"),     QStringLiteral("intersect"),
                                        QStringLiteral("except"),    QStringLiteral("limit"),
                                        QStringLiteral("offset"),    QStringLiteral("window"),
                                        QStringLiteral("values"),    QStringLiteral("with")};
    int fromAt = -1, whereAt = -1, orderAt = -1, orderEnd = -1;
    for (int i = 0; i < words.size(); ++i) {
        const QString &w = words[i].lower;
        if (refused.contains(w)) return plan;
        if (w == QLatin1String("select") && i > 0) return plan;
        if (w == QLatin1String("from") && fromAt < 0) fromAt = i;
        if (w == QLatin1String("where") && whereAt < 0 && fromAt >= 0) whereAt = i;
        if (w == QLatin1String("order") && i + 1 < words.size() && words[i + 1].lower == QLatin1String("by")) {
            orderAt = i;
            orderEnd = words[i + 1].end;
        }
    }
    if (fromAt < 0 || orderAt < 0 || orderAt < fromAt || (whereAt >= 0 && whereAt > orderAt)) return plan;
    // Counts and key conditions drop the select list and the order: a value
    // bound there would no longer meet its mark.
    if (sql.left(words[fromAt].at).contains(QLatin1Char('?')) || sql.mid(words[orderAt].at).contains(QLatin1Char('?')))
        return plan;

    // The listed tables, each a plain name with an optional alias.
    const int fromEnd = whereAt >= 0 ? words[whereAt].at : words[orderAt].at;
    QString from = sql.mid(words[fromAt].end, fromEnd - words[fromAt].end);
    if (from.contains(QLatin1Char('(')) || from.contains(QLatin1Char('"')) || from.contains(QLatin1Char('\'')))
        return plan;
    static const QRegularExpression joinWords(
        QStringLiteral("\\b(natural\\s+)?((left|inner|cross)\\s+(outer\\s+)?)?join\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression joinCondition(QStringLiteral("\\b(on|using)\\b.*$"),
                                                  QRegularExpression::CaseInsensitiveOption
                                                      | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tableItem(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)(?:\\s+(?:as\\s+)?([A-Za-z_][A-Za-z0-9_]*))?\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    from.replace(joinWords, QStringLiteral(","));
    QStringList aliases;
    for (QString item : from.split(QLatin1Char(','))) {
        item.remove(joinCondition);
        const QRegularExpressionMatch m = tableItem.match(item);
        if (!m.hasMatch()) return plan;
        aliases.append(m.captured(2).isEmpty() ? m.captured(1) : m.captured(2));
    }

    // The order: plain columns, each ascending or descending.
    static const QRegularExpression orderTerm(
        QStringLiteral("^\\s*((?:[A-Za-z_][A-Za-z0-9_]*\\.)?[A-Za-z_][A-Za-z0-9_]*)(?:\\s+(asc|desc))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString order = sql.mid(orderEnd);
    if (order.contains(QLatin1Char('('))) return plan;
    for (const QString &term : order.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = orderTerm.match(term);
        if (!m.hasMatch()) return plan;
        plan.terms.append(m.captured(1));
        plan.descending.append(m.captured(2).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0);
    }
    for (const QString &alias : std::as_const(aliases)) {
        const QString id = alias + QStringLiteral(".id");
        bool present = false;
        for (const QString &t : std::as_const(plan.terms))
            if (t.compare(id, Qt::CaseInsensitive) == 0
                || (aliases.size() == 1 && t.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0))
                present = true;
        if (present) continue;
        plan.terms.append(id);
        plan.descending.append(false);
    }

    QString keys;
    for (int i = 0; i < plan.terms.size(); ++i) keys += QStringLiteral(", %1 as grid_key%2").arg(plan.terms[i]).arg(i);
    const int selectEnd = words[fromAt].at;
    plan.from = sql.mid(selectEnd, fromEnd - selectEnd).trimmed();
    plan.head = sql.left(selectEnd).trimmed() + keys + QLatin1Char(' ') + plan.from;
    if (whereAt >= 0) plan.where = sql.mid(words[whereAt].end, words[orderAt].at - words[whereAt].end).trimmed();
    plan.usable = true;
    return plan;
}

using Row = QVector<QVariant>;

// Reads pages of one query. A keyed query (KeyPlan) is read by the keys of
// its rows: the rows after one key, the rows before another, or both; any
// other query by position.
struct PageReader {
    QString sql;
    QVariantList binds;
    KeyPlan plan;
    QStringList fields;
    bool atEnd = true;  // read from the start to the query's end

    void start(const QString &newSql, const QVariantList &newBinds)
    {
        sql = newSql;
        binds = newBinds;
        plan = sql.isEmpty() ? KeyPlan() : planKeys(sql);
        fields.clear();
        atEnd = sql.isEmpty();
    }

    // Key columns that follow the fields in every row read by key.
    int keyColumns() const { return plan.usable ? int(plan.terms.size()) : 0; }

    // The first rows. A query the key reading cannot run is read by
    // position instead.
    QVector<Row> first(int count)
    {
        if (plan.usable) {
            try {
                return between({}, false, {}, count, false);
            } catch (const db::DbError &) {
                plan.usable = false;
            }
        }
        return at(0, count);
    }

    // At most `count` rows after the key `low` (from it when inclusive) and
    // before the key `high`, an empty key leaving that side open; the first
    // of them, or the last when fromEnd. In the list's order either way.
    QVector<Row> between(const QVariantList &low, bool inclusive, const QVariantList &high, int count, bool fromEnd)
    {
        QVariantList values = binds;
        QStringList conditions;
        if (!plan.where.isEmpty()) conditions.append(QLatin1Char('(') + plan.where + QLatin1Char(')'));
        if (!low.isEmpty()) conditions.append(keyCondition(low, true, inclusive, values));
        if (!high.isEmpty()) conditions.append(keyCondition(high, false, false, values));
        QString text = plan.head;
        if (!conditions.isEmpty()) text += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
        text += orderClause(fromEnd) + QStringLiteral(" limit ?");
        values.append(count);
        QVector<Row> rows = collect(db::exec(text, values), keyColumns());
        if (fromEnd) std::reverse(rows.begin(), rows.end());
        return rows;
    }

    // At most `count` rows from position `offset`.
    QVector<Row> at(int offset, int count)
    {
        if (!plan.usable) {
            return collect(db::exec(QStringLiteral("select * from (%1) as grid_page limit ? offset ?").arg(sql),
                                    binds + QVariantList{count, offset}),
                           0);
        }
        QString text = plan.head;
        if (!plan.where.isEmpty()) text += QStringLiteral(" where ") + plan.where;
        text += orderClause(false) + QStringLiteral(" limit ? offset ?");
        return collect(db::exec(text, binds + QVariantList{count, offset}), keyColumns());
    }

    // The number of rows before the key in the list's order, in a list of
    // `total` rows where the key stood near `near`: the rows on the shorter
    // side of the key are counted.
    int position(const QVariantList &key, int total, int near)
    {
        const bool fromEnd = near > total / 2;
        QVariantList values = binds;
        QString text = QStringLiteral("select count(*) ") + plan.from + QStringLiteral(" where ");
        if (!plan.where.isEmpty()) text += QLatin1Char('(') + plan.where + QStringLiteral(") and ");
        text += keyCondition(key, fromEnd, fromEnd, values);
        QSqlQuery query = db::exec(text, values);
        const int n = query.next() ? query.value(0).toInt() : 0;
        query.finish();
        return fromEnd ? qMax(0, total - n) : n;
    }

private:
    static bool isCounter(const QString &term)
    {
        return term.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0
               || term.endsWith(QLatin1String(".id"), Qt::CaseInsensitive);
    }

    QString orderClause(bool reversed) const
    {
        QStringList parts;
        for (int i = 0; i < plan.terms.size(); ++i)
            parts.append(plan.terms[i] + (plan.descending[i] != reversed ? QStringLiteral(" desc") : QString()));
        return QStringLiteral(" order by ") + parts.join(QStringLiteral(","));
    }

    // The rows after (or before) the key in the list's order, the key's own
    // row too when inclusive. The first column's bound narrows the scan
    // through its index; the alternatives pick the rows strictly beyond.
    // The key holds no null, but the rows may: a null sorts below every
    // value on one engine and above on the other, and a comparison with it
    // is never true, so the side where the nulls stand takes them in (not
    // for the tables' ids, which are never null: their test stays a plain
    // range that the engine reads through the primary key).
    QString keyCondition(const QVariantList &key, bool after, bool inclusive, QVariantList &values) const
    {
        const int n = int(plan.terms.size());
        const bool nullsFirst = db::nullsSortFirst();
        auto compare = [&](int i, bool orEqual) {
            const bool greater = plan.descending[i] != after;
            values.append(key[i]);
            const QString test = QStringLiteral("%1 %2%3 ?").arg(plan.terms[i], greater ? QStringLiteral(">") : QStringLiteral("<"),
                                                                orEqual ? QStringLiteral("=") : QString());
            if (greater == nullsFirst || isCounter(plan.terms[i])) return test;
            return QStringLiteral("(%1 or %2 is null)").arg(test, plan.terms[i]);
        };
        if (n == 1) return compare(0, inclusive);
        QString condition = compare(0, true);
        QStringList alternatives;
        for (int i = 0; i < n; ++i) {
            QStringList parts;
            for (int j = 0; j < i; ++j) {
                parts.append(plan.terms[j] + QStringLiteral(" = ?"));
                values.append(key[j]);
            }
            parts.append(compare(i, false));
            alternatives.append(QLatin1Char('(') + parts.join(QStringLiteral(" and ")) + QLatin1Char(')'));
        }
        if (inclusive) {
            QStringList parts;
            for (int j = 0; j < n; ++j) {
                parts.append(plan.terms[j] + QStringLiteral(" = ?"));
                values.append(key[j]);
            }
            alternatives.append(QLatin1Char('(') + parts.join(QStringLiteral(" and ")) + QLatin1Char(')'));
        }
        return QLatin1Char('(') + condition + QStringLiteral(" and (") + alternatives.join(QStringLiteral(" or "))
               + QStringLiteral("))");
    }

    QVector<Row> collect(QSqlQuery query, int keyColumns)
    {
        const QSqlRecord record = query.record();
        const int width = record.count();
        if (fields.isEmpty())
            for (int i = 0; i < width - keyColumns; ++i) fields.append(record.fieldName(i));
        QVector<Row> rows;
        while (query.next()) {
            Row row(width);
            for (int i = 0; i < width; ++i) row[i] = query.value(i);
            rows.append(std::move(row));
        }
        query.finish();
        return rows;
    }
};

}  // namespace

// The rows of the query read so far. From the start of the list they are
// read page after page as the view asks for more; a list taken to its end,
// or brought back to a row far down, holds a row for every row of the query
// and reads the pages between on demand (a row not yet read is empty).
// Every statement is read to its end at once.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject *parent) : QAbstractTableModel(parent) {}

    QVector<GridColumn> columns;   // declared
    QVector<GridColumn> shown;     // declared, or every field when none is
    QStringList fields;            // fields of the query
    QVector<int> shownField;       // index into fields per shown column, -1 when absent
    QVector<Row> rows;             // fields, then the row's key when read by key
    int loaded = 0;                // rows read (not empty)
    bool spread = false;           // a row for every row of the query
    PageReader reader;
    std::function<void(const QString &)> onFetchError;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(shown.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rows.size() || index.column() >= shown.size()) return QVariant();
        const GridColumn &column = shown[index.column()];
        if (role == Qt::DisplayRole || role == Qt::UserRole) {
            // The view paints a row not read yet: its page is read now.
            const_cast<GridModel *>(this)->ensureRow(index.row(), false);
            if (rows[index.row()].isEmpty()) return QVariant();
        }
        if (role == Qt::DisplayRole) return cellText(index.row(), column);
        if (role == Qt::UserRole) return raw(index.row(), index.column());
        if (role == Qt::TextAlignmentRole && isNumericKind(column.kind))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < shown.size())
            return shown[section].caption;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    bool canFetchMore(const QModelIndex &parent) const override
    {
        return !parent.isValid() && !spread && !reader.atEnd;
    }

    void fetchMore(const QModelIndex &parent) override
    {
        if (!parent.isValid()) fetchRows(PageSize);
    }

    // Reads up to `count` more rows from where the list's start ends.
    void fetchRows(int count)
    {
        if (spread || reader.atEnd || count <= 0) return;
        try {
            QVector<Row> more;
            if (rows.isEmpty()) more = reader.first(count);
            else if (const QVariantList key = keyOf(int(rows.size()) - 1); !key.isEmpty())
                more = reader.between(key, false, {}, count, false);
            else more = reader.at(int(rows.size()), count);
            if (more.size() < count) reader.atEnd = true;
            if (more.isEmpty()) return;
            beginInsertRows(QModelIndex(), int(rows.size()), int(rows.size() + more.size() - 1));
            loaded += int(more.size());
            rows += more;
            endInsertRows();
        } catch (const db::DbError &e) {
            reader.atEnd = true;
            if (onFetchError) onFetchError(errorText(e));
        }
    }

    // Makes sure `row` is read: from the start as far as the row, or, in a
    // list that holds every row, the page around it.
    void ensureRow(int row, bool notify = true)
    {
        if (row < 0) return;
        if (!spread) {
            if (row >= rows.size()) fetchRows(qMax(PageSize, row + 1 - int(rows.size())));
            return;
        }
        if (row >= rows.size() || !rows[row].isEmpty()) return;
        try {
            readAround(row, notify);
        } catch (const db::DbError &e) {
            // The page stays blank; the message shows once.
            fillBlank(row, row + 1);
            if (onFetchError) onFetchError(errorText(e));
        }
    }

    // Takes the list to its end: `total` rows (the query's count), the last
    // page read. A list whose end is a page away reads that page instead.
    void spreadToEnd(int total)
    {
        if (spread || reader.atEnd) return;
        if (total <= rows.size() + PageSize) {
            fetchRows(std::numeric_limits<int>::max() - loaded);
            return;
        }
        beginInsertRows(QModelIndex(), int(rows.size()), total - 1);
        rows.resize(total);
        spread = true;
        endInsertRows();
        ensureRow(total - 1);
    }

    // The key of a read row in the list's order; empty when the row was not
    // read by key or a key column is null (then rows are found by position).
    QVariantList keyOf(int row) const
    {
        const int keys = reader.keyColumns();
        if (row < 0 || row >= rows.size() || keys == 0 || rows[row].size() != fields.size() + keys) return {};
        QVariantList key;
        for (int i = fields.size(); i < rows[row].size(); ++i) {
            if (rows[row][i].isNull()) return {};
            key.append(rows[row][i]);
        }
        return key;
    }

    QVariant raw(int row, int shownColumn) const
    {
        const int f = shownField.value(shownColumn, -1);
        return f < 0 ? QVariant() : rows[row].value(f);
    }

    // The text a row shows for a column.
    QString cellText(int row, const GridColumn &column) const
    {
        if (column.rowText)
            return column.rowText([this, row](const QString &field) { return rows[row].value(fieldIndex(field)); });
        return formatCell(column, rows[row].value(fieldIndex(column.field)));
    }

    int fieldIndex(const QString &field) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }

    // Starts over with a query, reading its first `count` rows (at least a
    // page); throws db::DbError and leaves the model as it was.
    void reset(const QString &newSql, const QVariantList &newBinds, int count = PageSize)
    {
        PageReader next;
        next.start(newSql, newBinds);
        QVector<Row> first;
        if (!newSql.isEmpty()) {
            first = next.first(qMax(count, PageSize));
            if (first.size() < qMax(count, PageSize)) next.atEnd = true;
        }
        install(std::move(next), std::move(first), false);
    }

    // Starts over with a query of `total` rows at the row of `key`, which
    // stood near the row `near` (its row is found by counting the rows on
    // one side of the key): its first page and the page from the key are
    // read. Returns the row of the key, or where it would stand when it
    // is gone; -1 when the query cannot be positioned by key (nothing read
    // then). Throws db::DbError and leaves the model as it was.
    int resetAt(const QString &newSql, const QVariantList &newBinds, int total, const QVariantList &key, int near)
    {
        PageReader next;
        next.start(newSql, newBinds);
        if (!next.plan.usable || key.size() != next.keyColumns()) return -1;
        QVector<Row> first = next.first(PageSize);
        if (!next.plan.usable) return -1;
        if (first.size() < PageSize) return -1;  // a short list is read whole
        const int at = next.position(key, total, near);
        QVector<Row> from = next.between(key, true, {}, PageSize, false);
        QVector<Row> all(qMax(total, qMax(int(first.size()), at + int(from.size()))));
        for (int i = 0; i < first.size(); ++i) all[i] = std::move(first[i]);
        for (int i = 0; i < from.size(); ++i) all[at + i] = std::move(from[i]);
        install(std::move(next), std::move(all), true);
        return at;
    }

    // Gives back the memory of the rows read; the query stays and is read
    // again from its start.
    void release()
    {
        beginResetModel();
        rows = QVector<Row>();
        loaded = 0;
        spread = false;
        reader.start(reader.sql, reader.binds);
        endResetModel();
    }

    void setColumns(const QVector<GridColumn> &declared)
    {
        beginResetModel();
        columns = declared;
        mapColumns();
        endResetModel();
    }

private:
    void install(PageReader next, QVector<Row> newRows, bool isSpread)
    {
        beginResetModel();
        reader = std::move(next);
        rows = std::move(newRows);
        spread = isSpread;
        loaded = 0;
        for (const Row &r : std::as_const(rows))
            if (!r.isEmpty()) ++loaded;
        fields = reader.fields;
        mapColumns();
        endResetModel();
    }

    // Reads the page of an unread row in a list that holds every row. Next
    // to a row read by key, the rows between the keys on either side of the
    // gap are read (so none shows twice when other desks have added or
    // deleted rows meanwhile); in the middle of a gap, by position.
    void readAround(int row, bool notify)
    {
        int gapStart = row;
        while (gapStart > 0 && rows[gapStart - 1].isEmpty()) --gapStart;
        int gapEnd = row + 1;
        while (gapEnd < rows.size() && rows[gapEnd].isEmpty()) ++gapEnd;
        const QVariantList low = gapStart > 0 ? keyOf(gapStart - 1) : QVariantList();
        const QVariantList high = gapEnd < rows.size() ? keyOf(gapEnd) : QVariantList();
        const bool lowKnown = gapStart == 0 || !low.isEmpty();
        const bool highKnown = gapEnd == rows.size() || !high.isEmpty();
        const int count = qMin(PageSize, gapEnd - gapStart);

        int start;
        int end;
        if (reader.plan.usable && lowKnown && highKnown && row - gapStart < PageSize) {
            const QVector<Row> got = reader.between(low, false, high, count, false);
            start = gapStart;
            place(start, got);
            // Fewer rows between the keys than places: the rest are gone.
            end = got.size() < count ? gapEnd : start + int(got.size());
            fillBlank(start + int(got.size()), end);
        } else if (reader.plan.usable && lowKnown && highKnown && gapEnd - row <= PageSize) {
            const QVector<Row> got = reader.between(low, false, high, count, true);
            end = gapEnd;
            start = gapEnd - int(got.size());
            place(start, got);
            if (got.size() < count) {
                fillBlank(gapStart, start);
                start = gapStart;
            }
        } else {
            start = qMax(gapStart, qMin(row - PageSize / 2, gapEnd - PageSize));
            const int wanted = qMin(PageSize, gapEnd - start);
            const QVector<Row> got = reader.at(start, wanted);
            place(start, got);
            end = start + wanted;
            fillBlank(start + int(got.size()), end);
        }
        if (notify && end > start) emit dataChanged(index(start, 0), index(end - 1, qMax(0, int(shown.size()) - 1)));
    }

    void place(int start, const QVector<Row> &got)
    {
        for (int i = 0; i < got.size() && start + i < rows.size(); ++i) {
            if (rows[start + i].isEmpty()) ++loaded;
            rows[start + i] = got[i];
        }
    }

    // Rows that the query no longer gives: shown blank until the next refresh.
    void fillBlank(int from, int to)
    {
        for (int r = from; r < to && r < rows.size(); ++r)
            if (rows[r].isEmpty()) {
                rows[r] = Row(qMax(1, int(fields.size())));
                ++loaded;
            }
    }

    void mapColumns()
    {
        shown = columns;
        if (shown.isEmpty()) {
            for (const QString &f : std::as_const(fields)) {
                GridColumn c;
                c.field = f;
                c.caption = f;
                shown.append(c);
            }
        }
        shownField.clear();
        for (const GridColumn &c : std::as_const(shown)) shownField.append(fieldIndex(c.field));
    }
};

ListGrid::ListGrid(QWidget *parent) : QWidget(parent)
{
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("gridView"));
    model_ = new GridModel(this);
    view_->setModel(model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setAlternatingRowColors(true);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 8);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setHighlightSections(false);

    footer_ = new QLabel(this);
    footer_->setObjectName(QStringLiteral("lblFooter"));
    footer_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(view_, 1);
    layout->addWidget(footer_);

    connect(view_, &QTableView::doubleClicked, this, &ListGrid::onDoubleClicked);
    view_->installEventFilter(this);
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });

    // A page that fails to load while scrolling: the list stops there and the
    // operator sees the engine's message once the view is done painting.
    QPointer<ListGrid> self(this);
    model_->onFetchError = [self](const QString &message) {
        QTimer::singleShot(0, [self, message] {
            if (self) showError(message, self);
        });
    };
    updateFooter();
}

ListGrid::~ListGrid() = default;

void ListGrid::setColumns(const QVector<GridColumn> &columns)
{
    model_->setColumns(columns);
    applyColumns();
}

const QVector<GridColumn> &ListGrid::columns() const { return model_->columns; }

QVector<GridColumn> ListGrid::visibleColumns() const
{
    QVector<GridColumn> result;
    for (const GridColumn &c : model_->shown)
        if (c.visible) result.append(c);
    return result;
}

void ListGrid::setColumnVisible(const QString &field, bool visible)
{
    for (GridColumn &c : model_->columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0) c.visible = visible;
    for (GridColumn &c : model_->shown)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0) c.visible = visible;
    applyColumns();
}

void ListGrid::setSums(const QVector<GridSum> &sums)
{
    sums_ = sums;
    sumValues_.clear();
    if (!sql_.isEmpty()) runQuery(sql_, binds_, true);
    updateFooter();
}

void ListGrid::applyColumns()
{
    // A column is at least as wide as its caption and the texts of the rows
    // read so far (dates and moments are never cut), up to a third of a
    // small screen.
    const QFontMetrics metrics = view_->fontMetrics();
    const QFontMetrics headerMetrics = view_->horizontalHeader()->fontMetrics();
    const int rows = qMin(int(model_->rows.size()), 200);
    for (int i = 0; i < model_->shown.size(); ++i) {
        const GridColumn &c = model_->shown[i];
        view_->setColumnHidden(i, !c.visible);
        if (c.width <= 0) continue;
        int needed = headerMetrics.horizontalAdvance(c.caption) + 16;
        for (int r = 0; r < rows; ++r)
            if (!model_->rows[r].isEmpty())  // only rows read: measuring reads nothing more
                needed = qMax(needed, metrics.horizontalAdvance(model_->cellText(r, c)) + 12);
        view_->setColumnWidth(i, qMax(c.width, qMin(needed, 340)));
    }
}

void ListGrid::setQuery(const QString &sql, const QVariantList &binds)
{
    const QString cleaned = withoutTrailingSemicolon(sql);
    runQuery(cleaned, binds, cleaned == sql_ && binds == binds_);
}

void ListGrid::refresh()
{
    if (!sql_.isEmpty()) runQuery(sql_, binds_, true);
}

void ListGrid::clear()
{
    sql_.clear();
    binds_.clear();
    total_ = 0;
    sumValues_.clear();
    totalsPending_ = false;
    ++totalsGeneration_;
    released_ = false;
    model_->reset(QString(), {});
    applyColumns();
    updateFooter();
}

namespace {

// A refresh from a row this far down the list reads the count first, then
// the first page and the page at the row, instead of every page before it.
constexpr int FarRow = 4 * PageSize;

// The number of rows of the query and its sums; throws db::DbError.
QVector<QVariant> readTotals(const QString &sql, const QVariantList &binds, const QVector<GridSum> &sums)
{
    QString countSql = QStringLiteral("select count(*)");
    for (const GridSum &s : sums) countSql += QStringLiteral(", COALESCE(sum(%1),0)").arg(quoted(s.field));
    countSql += QStringLiteral(" from (%1) as grid_rows").arg(withoutClosingOrder(sql));
    QSqlQuery query = db::exec(countSql, binds);
    QVector<QVariant> totals;
    if (query.next())
        for (int i = 0; i <= sums.size(); ++i) totals.append(query.value(i));
    query.finish();
    if (totals.isEmpty()) totals.append(0);
    return totals;
}

// The sums of a list read whole, from its rows: whole numbers only (money
// and quantities are stored as such); any other value leaves the sums to
// the engine (false).
bool sumsOfRows(const GridModel &model, const QVector<GridSum> &sums, QVector<QVariant> &values)
{
    QVector<QVariant> totals;
    for (const GridSum &sum : sums) {
        const int field = model.fieldIndex(sum.field);
        if (field < 0) return false;
        qlonglong total = 0;
        for (const Row &row : model.rows) {
            const QVariant value = row.value(field);
            if (value.isNull()) continue;
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong: total += value.toLongLong(); break;
            default: return false;
            }
        }
        totals.append(total);
    }
    values = totals;
    return true;
}

}  // namespace

void ListGrid::runQuery(const QString &sql, const QVariantList &binds, bool sameQuery)
{
    int oldRow = releasedRow_;
    QVariant oldKey = releasedKey_;
    QVariantList oldOrderKey = releasedOrderKey_;
    if (!released_) {
        oldRow = currentRow();
        oldKey = QVariant();
        oldOrderKey.clear();
        if (oldRow >= 0) {
            if (!keyField_.isEmpty()) oldKey = value(oldRow, keyField_);
            oldOrderKey = model_->keyOf(oldRow);
        }
    }

    // The rows first: a query the engine refuses leaves the list as it was.
    // A refresh far down the list counts the rows and reads the first page
    // and the page from the row the operator was on (or where it stood,
    // when it is gone); nearer the top, every page as far as the row.
    int placedAt = -1;
    QVector<QVariant> totals;
    if (sameQuery && oldRow >= FarRow && !oldOrderKey.isEmpty()) {
        totals = readTotals(sql, binds, sums_);
        placedAt = model_->resetAt(sql, binds, totals.value(0).toInt(), oldOrderKey, oldRow);
    }
    if (placedAt < 0) {
        // A list that a closing limit keeps within two pages (the member's
        // latest visits) is read whole at once: it is then counted from its
        // rows, not by a second statement.
        const int limit = closingLimit(sql);
        const int first = limit > 0 && limit <= 2 * PageSize ? limit + 1 : PageSize;
        model_->reset(sql, binds, qMax(first, sameQuery && oldRow >= 0 ? oldRow + PageSize + 1 : PageSize));
    }
    sql_ = sql;
    binds_ = binds;
    released_ = false;
    releasedKey_ = QVariant();
    releasedOrderKey_.clear();
    applyColumns();

    // The count and the sums follow once the first rows are on screen; a
    // list read to its end without sums needs no count.
    ++totalsGeneration_;
    if (placedAt >= 0) {
        totalsPending_ = false;
        total_ = totals.value(0).toInt();
        sumValues_ = totals.mid(1);
        updateFooter();
    } else if (!model_->canFetchMore(QModelIndex()) && sumsOfRows(*model_, sums_, sumValues_)) {
        // The whole list is read: it is counted and summed here, not by a
        // second statement over the same query.
        totalsPending_ = false;
        total_ = loadedRowCount();
        updateFooter();
    } else if (const int carried = model_->fieldIndex(QStringLiteral("grid_total"));
               sums_.isEmpty() && carried >= 0 && !model_->rows.isEmpty()) {
        // The query gives its number of rows with each row (count(*) over
        // ()): a list that costs a pass over a large table to build is not
        // built a second time to be counted.
        totalsPending_ = false;
        total_ = model_->rows.front().value(carried).toInt();
        sumValues_.clear();
        updateFooter();
    } else {
        totalsPending_ = true;
        const int generation = totalsGeneration_;
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == totalsGeneration_) loadTotals();
        });
    }

    // A refresh of the same query keeps the row the operator was on; another
    // query (another member's rows, other filters) starts at its first row
    // without reading further pages to look for it.
    const int rows = int(model_->rows.size());
    int row = -1;
    if (placedAt >= 0) {
        row = qMin(placedAt, rows - 1);
    } else {
        if (sameQuery && !oldKey.isNull()) {
            const int f = model_->fieldIndex(keyField_);
            if (f >= 0)
                for (int r = 0; r < rows && row < 0; ++r)
                    if (model_->rows[r].value(f) == oldKey) row = r;
        }
        if (row < 0 && rows > 0) row = sameQuery && oldRow >= 0 ? qMin(oldRow, rows - 1) : 0;
    }
    setCurrentRow(row);
}

void ListGrid::loadTotals() const
{
    if (!totalsPending_) return;
    totalsPending_ = false;
    try {
        const QVector<QVariant> totals = readTotals(sql_, binds_, sums_);
        total_ = totals.value(0).toInt();
        sumValues_ = totals.mid(1);
    } catch (const db::DbError &e) {
        total_ = int(model_->rows.size());
        sumValues_.clear();
        QPointer<ListGrid> self(const_cast<ListGrid *>(this));
        const QString message = errorText(e);
        QTimer::singleShot(0, [self, message] {
            if (self) showError(message, self);
        });
    }
    updateFooter();
}

int ListGrid::rowCount() const
{
    loadTotals();
    return total_;
}

int ListGrid::loadedRowCount() const { return model_->loaded; }

int ListGrid::currentRow() const
{
    if (released_) return releasedRow_;
    const QModelIndex current = view_->currentIndex();
    if (current.isValid()) return current.row();
    return model_->rows.isEmpty() ? -1 : 0;
}

void ListGrid::setCurrentRow(int row)
{
    if (row < 0) {
        view_->selectionModel()->clear();
        return;
    }
    model_->ensureRow(row);
    if (row >= model_->rows.size()) return;
    released_ = false;
    int column = 0;
    while (column < model_->shown.size() && view_->isColumnHidden(column)) ++column;
    if (column >= model_->shown.size()) column = 0;
    const QModelIndex index = model_->index(row, column);
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

QVariant ListGrid::value(int row, const QString &field)
{
    if (row < 0) return QVariant();
    model_->ensureRow(row);
    if (row >= model_->rows.size()) return QVariant();
    const int f = model_->fieldIndex(field);
    return f < 0 ? QVariant() : model_->rows[row].value(f);
}

// Ctrl+End goes to the last row of the whole list, not only to the last
// row read so far: the list then holds a row for every row of the query and
// reads the last page alone.
bool ListGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_End && (key->modifiers() & Qt::ControlModifier) && model_->canFetchMore(QModelIndex())) {
            model_->spreadToEnd(rowCount());
            setCurrentRow(int(model_->rows.size()) - 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A list put away with many rows read gives their memory back; shown
// again, it reads as far as the row the operator was on.
void ListGrid::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (released_ || model_->rows.size() <= FarRow) return;
    releasedRow_ = currentRow();
    releasedKey_ = releasedRow_ >= 0 && !keyField_.isEmpty() ? value(releasedRow_, keyField_) : QVariant();
    releasedOrderKey_ = model_->keyOf(releasedRow_);
    released_ = true;
    model_->release();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void ListGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!released_) return;
    // The screen showing the list usually runs its query again first.
    QTimer::singleShot(0, this, [this] {
        if (!released_ || sql_.isEmpty()) return;
        try {
            runQuery(sql_, binds_, true);
        } catch (const db::DbError &e) {
            showError(e, this);
        }
    });
}

QString ListGrid::displayText(int row, const QString &field)
{
    const QVariant stored = value(row, field);  // loads the row's page
    if (row < 0 || row >= model_->rows.size()) return QString();
    for (const GridColumn &c : std::as_const(model_->shown))
        if (c.field.compare(field, Qt::CaseInsensitive) == 0) return model_->cellText(row, c);
    return stored.toString();
}

QVariant ListGrid::sum(const QString &field) const
{
    loadTotals();
    for (int i = 0; i < sums_.size() && i < sumValues_.size(); ++i)
        if (sums_[i].field.compare(field, Qt::CaseInsensitive) == 0) return sumValues_[i];
    return QVariant();
}

QString ListGrid::footerText() const
{
    loadTotals();
    return footer_->text();
}

void ListGrid::updateFooter() const
{
    QString text = QStringLiteral("记录数：") + QString::number(total_);
    for (int i = 0; i < sums_.size(); ++i) {
        GridColumn column;
        column.kind = ColumnKind::Integer;
        for (const GridColumn &c : std::as_const(model_->shown))
            if (c.field.compare(sums_[i].field, Qt::CaseInsensitive) == 0) column = c;
        if (!isNumericKind(column.kind)) column.kind = ColumnKind::Text;
        const QVariant v = sumValues_.value(i, QVariant::fromValue<qlonglong>(0));
        text += QStringLiteral("    ") + sums_[i].caption + formatCell(column, v.isNull() ? QVariant(0) : v);
    }
    footer_->setText(text);
}

QVector<QVector<QVariant>> ListGrid::fetchAll(const QStringList &fields) const
{
    QVector<QVector<QVariant>> result;
    if (sql_.isEmpty()) return result;
    QSqlQuery query = db::exec(sql_, binds_);
    const QSqlRecord record = query.record();
    QVector<int> at;
    for (const QString &f : fields) at.append(record.indexOf(f));
    while (query.next()) {
        QVector<QVariant> row(fields.size());
        for (int i = 0; i < at.size(); ++i)
            if (at[i] >= 0) row[i] = query.value(at[i]);
        result.append(row);
    }
    query.finish();
    return result;
}

void ListGrid::onDoubleClicked(const QModelIndex &index)
{
    if (index.isValid()) emit modifyRequested(index.row());
}

}  // namespace ui
