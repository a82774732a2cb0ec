#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <QWidget>
#include <functional>

class QLabel;
class QTableView;
class QModelIndex;

namespace ui {

// How a column shows its value.
enum class ColumnKind {
    Text,     // as stored
    Money,    // ten-thousandths shown "￥1,234.50"
    Decimal,  // ten-thousandths (quantities, rates) shown "1234.50"
    Integer,  // whole number
    Date,     // the "yyyy-MM-dd" part of a stored date or moment
    Bit,      // -1/0 shown as trueText/falseText ("True"/"False" by default)
};

struct GridColumn {
    QString field;    // column of the query
    QString caption;  // header text
    ColumnKind kind = ColumnKind::Text;
    int width = 80;   // pixels
    bool visible = true;
    QString trueText = QStringLiteral("True");
    QString falseText = QStringLiteral("False");
    // When set, the grid shows this text, made from the cell's row, instead
    // of the field's own value: a note that quotes amounts reads them as
    // stored and formats them here. Gets the row's stored value of a field.
    // Printed lists and spreadsheets show the field's own value.
    std::function<QString(const std::function<QVariant(const QString &field)> &row)> rowText = nullptr;
};

// A sum in the footer: caption followed by the total of the field, shown
// the way the field's column shows values ("总金额：" -> "总金额：￥1,234.50").
struct GridSum {
    QString field;
    QString caption;
};

// The one display format of grid cells, printed lists and footers.
QString formatCell(const GridColumn &column, const QVariant &value);
// The value a spreadsheet receives for a cell: money as its two-decimal
// number, other numbers as numbers, everything else as the text shown.
QVariant sheetValue(const GridColumn &column, const QVariant &value);

class GridModel;

// A read-only list over a query: rows load page by page as the operator
// scrolls (the first rows show at once, however long the result), the
// footer under the grid shows "记录数：" with the number of rows of the whole
// query and the sums the screen asks for. Double-click asks to modify the
// row. Every statement the grid runs is read to its end at once, so no
// query stays open on the connection between pages. The count and the sums
// are read just after the first rows show (or at once when asked for).
class ListGrid : public QWidget {
    Q_OBJECT
public:
    explicit ListGrid(QWidget *parent = nullptr);
    ~ListGrid() override;

    // The columns the grid shows, in order. Fields of the query that are not
    // declared stay readable through value(). Without declared columns every
    // field of the query is shown as text under its own name.
    void setColumns(const QVector<GridColumn> &columns);
    const QVector<GridColumn> &columns() const;
    QVector<GridColumn> visibleColumns() const;
    void setColumnVisible(const QString &field, bool visible);
    void setSums(const QVector<GridSum> &sums);
    const QVector<GridSum> &sums() const { return sums_; }
    // The field that identifies a row ("id" unless set): after a refresh
    // the same row is selected again when it is still listed.
    void setKeyField(const QString &field) { keyField_ = field; }

    // Runs a select with its bound values; throws db::DbError (a query the
    // engine refuses before any row leaves the list as it was). The row that
    // was current stays current when it is still in the result; otherwise a
    // refresh of the same query keeps the position and a new query starts
    // at its first row.
    void setQuery(const QString &sql, const QVariantList &binds = {});
    void refresh();
    void clear();
    QString sql() const { return sql_; }
    QVariantList binds() const { return binds_; }

    // Rows are read a page at a time, the next page when the operator
    // scrolls to it: a page fills more than a screen, and a member with a
    // long history costs no more to show than a new one.
    static constexpr int PageSize = 64;

    // Rows of the whole query (not only those loaded so far).
    int rowCount() const;
    int loadedRowCount() const;
    // -1 when the list is empty.
    int currentRow() const;
    void setCurrentRow(int row);
    // The stored value of a field of a row (loading pages as needed); null
    // for a row or field that does not exist.
    QVariant value(int row, const QString &field);
    QVariant currentValue(const QString &field) { return value(currentRow(), field); }
    // The text the grid shows for a declared column.
    QString displayText(int row, const QString &field);

    // The footer sum of a field (raw stored total); null when not summed.
    QVariant sum(const QString &field) const;
    QString footerText() const;

    // Every row of the query, the given fields in order; throws db::DbError.
    QVector<QVector<QVariant>> fetchAll(const QStringList &fields) const;

    QTableView *view() const { return view_; }
    QLabel *footer() const { return footer_; }

signals:
    void modifyRequested(int row);
    void currentRowChanged(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void runQuery(const QString &sql, const QVariantList &binds, bool sameQuery);
    void applyColumns();
    void updateFooter() const;
    void loadTotals() const;
    void onDoubleClicked(const QModelIndex &index);

    QTableView *view_;
    QLabel *footer_;
    GridModel *model_;
    QVector<GridSum> sums_;
    mutable QVector<QVariant> sumValues_;
    QString keyField_ = QStringLiteral("id");
    QString sql_;
    QVariantList binds_;
    mutable int total_ = 0;
    mutable bool totalsPending_ = false;
    int totalsGeneration_ = 0;
    // Rows given back while the list is put away, and where it was.
    bool released_ = false;
    int releasedRow_ = -1;
    QVariant releasedKey_;
    QVariantList releasedOrderKey_;
};

}  // namespace ui
