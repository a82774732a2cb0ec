#include "ui/listgrid.h"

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
    case ColumnKind::Bit:
        return db::bitOn(value) ? column.trueText : column.falseText;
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
    plan.head = sql.left(selectEnd).trimmed() + keys + QLatin1Char(' ') + sql.mid(selectEnd, fromEnd - selectEnd).trimmed();
    if (whereAt >= 0) plan.where = sql.mid(words[whereAt].end, words[orderAt].at - words[whereAt].end).trimmed();
    plan.usable = true;
    return plan;
}

// Reads the rows of one query page after page; keeps where it stopped.
struct PageReader {
    QString sql;
    QVariantList binds;
    KeyPlan plan;
    QVariantList lastKey;  // key of the last row read; empty before the first page
    QStringList fields;
    bool atEnd = true;

    void start(const QString &newSql, const QVariantList &newBinds)
    {
        sql = newSql;
        binds = newBinds;
        plan = sql.isEmpty() ? KeyPlan() : planKeys(sql);
        lastKey.clear();
        fields.clear();
        atEnd = sql.isEmpty();
    }

    // The next rows after the `loaded` ones already read, at most `count`.
    QVector<QVector<QVariant>> read(int count, int loaded)
    {
        if (atEnd) return {};
        if (plan.usable && loaded == 0) {
            // A query the key reading cannot run is read by offset instead.
            try {
                return readKeyed(count, loaded);
            } catch (const db::DbError &) {
                plan.usable = false;
            }
        }
        return plan.usable ? readKeyed(count, loaded) : readByOffset(count, loaded);
    }

private:
    QString orderClause() const
    {
        QStringList parts;
        for (int i = 0; i < plan.terms.size(); ++i)
            parts.append(plan.terms[i] + (plan.descending[i] ? QStringLiteral(" desc") : QString()));
        return QStringLiteral(" order by ") + parts.join(QStringLiteral(","));
    }

    // Rows after the last key: the first column's bound narrows the scan
    // through its index, the rest picks the rows strictly after the key.
    QString afterKey(QVariantList &values) const
    {
        const int n = int(plan.terms.size());
        auto op = [&](int i, bool orEqual) {
            return QString(plan.descending[i] ? QStringLiteral("<") : QStringLiteral(">"))
                   + (orEqual ? QStringLiteral("=") : QString());
        };
        QString condition = QStringLiteral("%1 %2 ?").arg(plan.terms[0], op(0, n > 1));
        values.append(lastKey[0]);
        if (n > 1) {
            QStringList alternatives;
            for (int i = 0; i < n; ++i) {
                QStringList parts;
                for (int j = 0; j < i; ++j) {
                    parts.append(plan.terms[j] + QStringLiteral(" = ?"));
                    values.append(lastKey[j]);
                }
                parts.append(QStringLiteral("%1 %2 ?").arg(plan.terms[i], op(i, false)));
                values.append(lastKey[i]);
                alternatives.append(QLatin1Char('(') + parts.join(QStringLiteral(" and ")) + QLatin1Char(')'));
            }
            condition += QStringLiteral(" and (") + alternatives.join(QStringLiteral(" or ")) + QLatin1Char(')');
        }
        return condition;
    }

    QVector<QVector<QVariant>> readKeyed(int count, int loaded)
    {
        QVariantList values = binds;
        QString text = plan.head;
        // After a row whose key holds a null the page is found by offset.
        const bool byKey = loaded > 0 && !lastKey.isEmpty();
        QString condition;
        if (byKey) condition = afterKey(values);
        if (!plan.where.isEmpty() && !condition.isEmpty())
            text += QStringLiteral(" where (%1) and %2").arg(plan.where, condition);
        else if (!plan.where.isEmpty())
            text += QStringLiteral(" where ") + plan.where;
        else if (!condition.isEmpty())
            text += QStringLiteral(" where ") + condition;
        text += orderClause() + QStringLiteral(" limit ?");
        values.append(count);
        if (!byKey && loaded > 0) {
            text += QStringLiteral(" offset ?");
            values.append(loaded);
        }
        return collect(db::exec(text, values), count, int(plan.terms.size()));
    }

    QVector<QVector<QVariant>> readByOffset(int count, int loaded)
    {
        QSqlQuery query = db::exec(QStringLiteral("select * from (%1) as grid_page limit ? offset ?").arg(sql),
                                   binds + QVariantList{count, loaded});
        return collect(std::move(query), count, 0);
    }

    QVector<QVector<QVariant>> collect(QSqlQuery query, int count, int keyColumns)
    {
        const QSqlRecord record = query.record();
        const int n = record.count() - keyColumns;
        if (fields.isEmpty())
            for (int i = 0; i < n; ++i) fields.append(record.fieldName(i));
        QVector<QVector<QVariant>> rows;
        QVariantList key;
        while (query.next()) {
            QVector<QVariant> row(n);
            for (int i = 0; i < n; ++i) row[i] = query.value(i);
            rows.append(std::move(row));
            if (keyColumns > 0) {
                key.clear();
                for (int i = 0; i < keyColumns; ++i) key.append(query.value(n + i));
            }
        }
        query.finish();
        if (keyColumns > 0 && !rows.isEmpty()) {
            lastKey = key;
            for (const QVariant &v : std::as_const(key))
                if (v.isNull()) lastKey.clear();
        }
        if (rows.size() < count) atEnd = true;
        return rows;
    }
};

}  // namespace

// Rows of the query loaded so far, read by a PageReader; every statement
// is read to its end at once.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject *parent) : QAbstractTableModel(parent) {}

    QVector<GridColumn> columns;   // declared
    QVector<GridColumn> shown;     // declared, or every field when none is
    QStringList fields;            // fields of the query
    QVector<int> shownField;       // index into fields per shown column, -1 when absent
    QVector<QVector<QVariant>> rows;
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

    bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && !reader.atEnd; }

    void fetchMore(const QModelIndex &parent) override
    {
        if (!parent.isValid()) fetchRows(PageSize);
    }

    // Reads up to `count` more rows in one statement.
    void fetchRows(int count)
    {
        if (reader.atEnd || count <= 0) return;
        try {
            QVector<QVector<QVariant>> more = reader.read(count, int(rows.size()));
            if (more.isEmpty()) return;
            beginInsertRows(QModelIndex(), int(rows.size()), int(rows.size() + more.size() - 1));
            rows += more;
            endInsertRows();
        } catch (const db::DbError &e) {
            reader.atEnd = true;
            if (onFetchError) onFetchError(errorText(e));
        }
    }

    // Loads rows until `row` is loaded (or the query ends).
    void loadThrough(int row)
    {
        if (row >= rows.size()) fetchRows(qMax(PageSize, row + 1 - int(rows.size())));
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
        QVector<QVector<QVariant>> first;
        if (!newSql.isEmpty()) first = next.read(qMax(count, PageSize), 0);
        beginResetModel();
        reader = std::move(next);
        rows = std::move(first);
        fields = reader.fields;
        mapColumns();
        endResetModel();
    }

    // Gives back the memory of the rows read; the query stays and is read
    // again from its start.
    void release()
    {
        beginResetModel();
        rows = QVector<QVector<QVariant>>();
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
    for (int i = 0; i < model_->shown.size(); ++i) {
        const GridColumn &c = model_->shown[i];
        view_->setColumnHidden(i, !c.visible);
        if (c.width > 0) view_->setColumnWidth(i, c.width);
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

void ListGrid::runQuery(const QString &sql, const QVariantList &binds, bool sameQuery)
{
    int oldRow = releasedRow_;
    QVariant oldKey = releasedKey_;
    if (!released_) {
        oldRow = currentRow();
        oldKey = QVariant();
        if (oldRow >= 0 && !keyField_.isEmpty()) oldKey = value(oldRow, keyField_);
    }

    // The rows first, reading on a refresh as far as the row the operator
    // was on: a query the engine refuses leaves the list as it was.
    const int wanted = sameQuery && oldRow >= 0 ? oldRow + PageSize + 1 : PageSize;
    model_->reset(sql, binds, wanted);
    sql_ = sql;
    binds_ = binds;
    released_ = false;
    releasedKey_ = QVariant();
    applyColumns();

    // The count and the sums follow once the first rows are on screen; a
    // list read to its end without sums needs no count.
    ++totalsGeneration_;
    if (sums_.isEmpty() && !model_->canFetchMore(QModelIndex())) {
        totalsPending_ = false;
        total_ = loadedRowCount();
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
    int row = -1;
    if (sameQuery && !oldKey.isNull()) {
        const int f = model_->fieldIndex(keyField_);
        if (f >= 0)
            for (int r = 0; r < model_->rows.size() && row < 0; ++r)
                if (model_->rows[r].value(f) == oldKey) row = r;
    }
    if (row < 0 && loadedRowCount() > 0) row = sameQuery && oldRow >= 0 ? qMin(oldRow, loadedRowCount() - 1) : 0;
    setCurrentRow(row);
}

void ListGrid::loadTotals() const
{
    if (!totalsPending_) return;
    totalsPending_ = false;
    QString countSql = QStringLiteral("select count(*)");
    for (const GridSum &s : std::as_const(sums_)) countSql += QStringLiteral(", COALESCE(sum(%1),0)").arg(quoted(s.field));
    countSql += QStringLiteral(" from (%1) as grid_rows").arg(withoutClosingOrder(sql_));
    try {
        QSqlQuery totals = db::exec(countSql, binds_);
        total_ = 0;
        sumValues_.clear();
        if (totals.next()) {
            total_ = totals.value(0).toInt();
            for (int i = 0; i < sums_.size(); ++i) sumValues_.append(totals.value(i + 1));
        }
        totals.finish();
    } catch (const db::DbError &e) {
        total_ = loadedRowCount();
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

int ListGrid::loadedRowCount() const { return int(model_->rows.size()); }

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
    model_->loadThrough(row);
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
    model_->loadThrough(row);
    if (row >= model_->rows.size()) return QVariant();
    const int f = model_->fieldIndex(field);
    return f < 0 ? QVariant() : model_->rows[row].value(f);
}

// Ctrl+End goes to the last row of the whole list (read in one statement),
// not only to the last row read so far.
bool ListGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_End && (key->modifiers() & Qt::ControlModifier) && model_->canFetchMore(QModelIndex())) {
            model_->fetchRows(std::numeric_limits<int>::max() - loadedRowCount());
            setCurrentRow(loadedRowCount() - 1);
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
    if (released_ || loadedRowCount() <= 4 * PageSize) return;
    releasedRow_ = currentRow();
    releasedKey_ = releasedRow_ >= 0 && !keyField_.isEmpty() ? value(releasedRow_, keyField_) : QVariant();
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
    if (row < 0 || row >= loadedRowCount()) return QString();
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
