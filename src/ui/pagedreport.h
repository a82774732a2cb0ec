#pragma once
#include "ui/listgrid.h"
#include "ui/report.h"

#include <QFont>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QPainter;
class QPrintPreviewDialog;
class QTextDocument;
class QWidget;

// Printed lists of any length: the table is laid out on A4 pages a slice of
// rows at a time, so the first page shows at once and the desk stays alive
// while the rest follow; the preview and the printer paint page by page.
namespace ui {

struct TableReport {
    QString title;
    QStringList headerLines;  // under the title
    QStringList captions;
    // Per column: numbers stand right, dates and numbers never wrap.
    QVector<ColumnKind> kinds;
    int rowCount = 0;
    std::function<QString(int row, int column)> cell;
    QStringList footerLines;  // after the last row: the count, the sums
};

// The font of everything printed: its glyphs map one to one to characters,
// so the text of a PDF can be searched and copied.
QStringList printFontFamilies();
// A slip's text (receipt, ticket) laid out as printed: the print font at
// `pointSize`, no margins of the document's own.
void setSlipText(QTextDocument &doc, const QString &html, int pointSize);

class PagedTable {
public:
    // Layout units per inch: the painter is scaled to them.
    static constexpr double Dpi = 300;

    explicit PagedTable(TableReport report);

    // Lays out further rows for about `milliseconds`; true once every row
    // has its page.
    bool layOut(int milliseconds);
    bool laidOut() const { return done_; }
    // Pages whose rows are all known (the last one once the layout is done).
    int pageCount() const;
    int rowsLaidOut() const { return nextRow_; }
    const TableReport &report() const { return report_; }

    // A4, turned to landscape when the columns need the width; 10 mm margins.
    QPageLayout pageLayout() const { return layout_; }
    // The printable area in layout units.
    QSizeF pageSize() const { return page_; }
    // Paints a page laid out so far; the painter's unit is the layout unit
    // and its origin the printable area's top left corner.
    void paintPage(QPainter *painter, int page) const;
    // The columns' widths in layout units (they fill the page width).
    QVector<double> columnWidths() const { return widths_; }

private:
    double rowHeight(int row) const;
    double headerBlockHeight(bool first) const;
    double footerBlockHeight() const;
    QStringList rowTexts(int row) const;

    TableReport report_;
    QPageLayout layout_;
    QSizeF page_;
    QFont font_;
    QFont bold_;
    QFont titleFont_;
    double lineHeight_ = 0;
    double padding_ = 0;
    QVector<double> widths_;
    QVector<bool> wraps_;
    // First row of each page begun; rows of a page run to the next page's first row.
    QVector<int> pageStarts_;
    int nextRow_ = 0;
    double y_ = 0;
    bool footerOnNewPage_ = false;
    bool done_ = false;
};

// A grid's whole query as a table (the report's columns, or the grid's
// visible ones; its sums, or the grid's footer sums); cells are formatted
// as the grid shows them when a page needs them. Throws db::DbError.
TableReport gridTableReport(ListGrid *grid, const GridReport &report);

// Lays the whole table out into a PDF file. Empty text on success, else
// what went wrong.
QString printTableToPdf(const TableReport &report, const QString &path);

// Receipts: the report on a roll of paper `paperWidthMm` wide (58 or 80),
// as long as its text; the preview opens with the slip whole and legible.
// Recorded by a PreviewRecorder like every report.
void showReceipt(const QString &html, double paperWidthMm, QWidget *parent = nullptr);
// The slip's page (2 mm margins) for the report, and its layout into a PDF
// file (empty text on success, else what went wrong).
QPageLayout receiptPage(const QString &html, double paperWidthMm);
QString printReceiptToPdf(const QString &html, double paperWidthMm, const QString &path);
// Opens a print preview of narrow paper readable: a window of a slip's
// proportions, centred over `parent`, zoomed to show the page's width.
void openSlipPreview(QPrintPreviewDialog &dialog, QWidget *parent);

// The print preview of a table: its first page shows at once, the others
// are laid out in steps with a progress bar and "取消"; "打印" prints page
// by page with a progress window that can be cancelled.
void showTablePreview(const TableReport &report, QWidget *parent = nullptr);

// Tests and the benchmark: while one lives, showTablePreview hands the
// preview window to `opened` (shown, first page painted) instead of running
// it, and closes it afterwards.
class TablePreviewProbe {
public:
    explicit TablePreviewProbe(std::function<void(QWidget *preview)> opened);
    ~TablePreviewProbe();
    std::function<void(QWidget *preview)> opened;
};

}  // namespace ui
