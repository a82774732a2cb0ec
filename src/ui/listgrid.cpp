#include "ui/listgrid.h"

#include "db/money.h"
#include "db/sql.h"
#include "ui/messages.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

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

}  // namespace

// Rows of the query loaded so far; pages are fetched with LIMIT/OFFSET over
// the query as a derived table, each read to its end.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject *parent) : QAbstractTableModel(parent) {}

    QVector<GridColumn> columns;   // declared
    QVector<GridColumn> shown;     // declared, or every field when none is
    QStringList fields;            // fields of the query
    QVector<int> shownField;       // index into fields per shown column, -1 when absent
    QVector<QVector<QVariant>> rows;
    QString sql;
    QVariantList binds;
    bool atEnd = true;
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

    bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && !atEnd; }

    void fetchMore(const QModelIndex &parent) override
    {
        if (parent.isValid() || atEnd) return;
        try {
            QVector<QVector<QVariant>> page = readPage(int(rows.size()));
            if (page.isEmpty()) return;
            beginInsertRows(QModelIndex(), int(rows.size()), int(rows.size() + page.size() - 1));
            rows += page;
            endInsertRows();
        } catch (const db::DbError &e) {
            atEnd = true;
            if (onFetchError) onFetchError(errorText(e));
        }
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

    // Starts over with a query: reads its first page (throws db::DbError and
    // leaves the model empty).
    void reset(const QString &newSql, const QVariantList &newBinds)
    {
        beginResetModel();
        rows.clear();
        fields.clear();
        sql = newSql;
        binds = newBinds;
        atEnd = sql.isEmpty();
        try {
            if (!sql.isEmpty()) rows = readPage(0);
        } catch (...) {
            sql.clear();
            binds.clear();
            atEnd = true;
            rows.clear();
            mapColumns();
            endResetModel();
            throw;
        }
        mapColumns();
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
    QVector<QVector<QVariant>> readPage(int offset)
    {
        const QString pageSql = QStringLiteral("select * from (%1) as grid_page limit %2 offset %3")
                                    .arg(sql).arg(PageSize).arg(offset);
        QSqlQuery query = db::exec(pageSql, binds);
        if (fields.isEmpty()) {
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i) fields.append(record.fieldName(i));
        }
        QVector<QVector<QVariant>> page;
        const int n = int(fields.size());
        while (query.next()) {
            QVector<QVariant> row(n);
            for (int i = 0; i < n; ++i) row[i] = query.value(i);
            page.append(row);
        }
        query.finish();
        if (page.size() < PageSize) atEnd = true;
        return page;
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
    model_->reset(QString(), {});
    applyColumns();
    updateFooter();
}

void ListGrid::runQuery(const QString &sql, const QVariantList &binds, bool sameQuery)
{
    const int oldRow = currentRow();
    QVariant oldKey;
    if (oldRow >= 0 && !keyField_.isEmpty()) oldKey = value(oldRow, keyField_);

    // The count and the sums first: a query the engine refuses leaves the
    // list as it was.
    QString countSql = QStringLiteral("select count(*)");
    for (const GridSum &s : std::as_const(sums_)) countSql += QStringLiteral(", COALESCE(sum(%1),0)").arg(quoted(s.field));
    countSql += QStringLiteral(" from (%1) as grid_rows").arg(withoutClosingOrder(sql));
    QSqlQuery totals = db::exec(countSql, binds);
    int total = 0;
    QVector<QVariant> sumValues;
    if (totals.next()) {
        total = totals.value(0).toInt();
        for (int i = 0; i < sums_.size(); ++i) sumValues.append(totals.value(i + 1));
    }
    totals.finish();

    try {
        model_->reset(sql, binds);
    } catch (...) {
        sql_.clear();
        binds_.clear();
        total_ = 0;
        sumValues_.clear();
        applyColumns();
        updateFooter();
        throw;
    }
    sql_ = sql;
    binds_ = binds;
    total_ = total;
    sumValues_ = sumValues;
    applyColumns();
    updateFooter();

    // A refresh of the same query keeps the row the operator was on; another
    // query (another member's rows, other filters) starts at its first row
    // without reading further pages to look for it.
    int row = -1;
    if (sameQuery && !oldKey.isNull()) {
        const int f = model_->fieldIndex(keyField_);
        if (f >= 0) row = findLoaded(f, oldKey, oldRow + PageSize);
    }
    if (row < 0 && loadedRowCount() > 0) row = sameQuery && oldRow >= 0 ? qMin(oldRow, total_ - 1) : 0;
    if (row < 0 && loadedRowCount() > 0) row = 0;
    setCurrentRow(row);
}

int ListGrid::findLoaded(int fieldIndex, const QVariant &key, int searchUpTo)
{
    for (int r = 0;; ++r) {
        if (r >= model_->rows.size()) {
            if (r > searchUpTo || !model_->canFetchMore(QModelIndex())) return -1;
            model_->fetchMore(QModelIndex());
            if (r >= model_->rows.size()) return -1;
        }
        if (model_->rows[r].value(fieldIndex) == key) return r;
    }
}

int ListGrid::loadedRowCount() const { return int(model_->rows.size()); }

int ListGrid::currentRow() const
{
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
    while (row >= model_->rows.size() && model_->canFetchMore(QModelIndex())) model_->fetchMore(QModelIndex());
    if (row >= model_->rows.size()) return;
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
    while (row >= model_->rows.size() && model_->canFetchMore(QModelIndex())) model_->fetchMore(QModelIndex());
    if (row >= model_->rows.size()) return QVariant();
    const int f = model_->fieldIndex(field);
    return f < 0 ? QVariant() : model_->rows[row].value(f);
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
    for (int i = 0; i < sums_.size() && i < sumValues_.size(); ++i)
        if (sums_[i].field.compare(field, Qt::CaseInsensitive) == 0) return sumValues_[i];
    return QVariant();
}

QString ListGrid::footerText() const { return footer_->text(); }

void ListGrid::updateFooter()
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
