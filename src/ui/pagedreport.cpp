/*
 * Lays out a TableReport as A4 pages and paints them for a preview dialog, a printer or a PDF
 * file. PagedTable measures sampled rows once in its constructor to choose orientation, column
 * widths, wrapping columns and a print scale. layOut then assigns rows to pages in time-limited
 * slices, recording where each page starts, and paintPage draws one page from those starts.
 * gridTableReport turns a ListGrid's query into a TableReport with formatted cells and footer
 * totals. The preview shows the first page at once and finishes layout on a timer; printPages
 * completes layout before painting the chosen range.
 */
#include "ui/pagedreport.h"

#include "db/clock.h"
#include "db/sql.h"
#include "ui/basedialog.h"
#include "ui/messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <numeric>

namespace ui {
namespace {

// Set while a TablePreviewProbe lives; showTablePreview then shows the preview without running it
// modally.
TablePreviewProbe *probe = nullptr;

// Layout units are PagedTable::Dpi per inch, so millimetres times this factor give layout units.
constexpr double unitsPerMm = PagedTable::Dpi / 25.4;

// Points are 1/72 inch, so 9 points become 9/72 of Dpi units.
double pixels(double points) { return points * PagedTable::Dpi / 72.0; }

QFont printFont(double points, bool bold)
{
    QFont font;
    font.setFamilies(printFontFamilies());
    // The pixel size is rounded to the nearest whole unit.
    font.setPixelSize(int(pixels(points) + 0.5));
    // Emboldened outlines smear when a page is scaled to the screen: the
    // print font stays regular and captions stand on grey instead.
    Q_UNUSED(bold);
    // Measured once, painted on screen and paper alike.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

bool numeric(ColumnKind kind)
{
    return kind == ColumnKind::Money || kind == ColumnKind::Decimal || kind == ColumnKind::Integer;
}

// Texts that must stay on one line: dates, moments, times, numbers, amounts.
bool unbreakable(const QString &text)
{
    // Accepts only ASCII and full-width digits, signs, separators, currency signs and spaces; an
    // empty text also matches.
    static const QRegularExpression pattern(QStringLiteral("^[-+]?[0-9０-９.,:/%￥¥ -]*$"));
    return pattern.match(text).hasMatch();
}

// The rows whose texts decide the columns' widths: the first ones and the
// last ones (a long report is measured without reading every row).
QVector<int> sampleRows(int count)
{
    QVector<int> rows;
    // Example: 1000 rows sample rows 0–399 and 900–999. 450 rows sample 0–449 once, because the
    // tail never starts before 400. 50 rows sample 0–49.
    for (int r = 0; r < std::min(count, 400); ++r) rows.append(r);
    for (int r = std::max(400, count - 100); r < count; ++r) rows.append(r);
    return rows;
}

}  // namespace

QStringList printFontFamilies()
{
    return {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun"),
            QStringLiteral("Noto Sans CJK SC")};
}

PagedTable::PagedTable(TableReport report) : report_(std::move(report))
{
    // Sizes before any scaling; they are rebuilt smaller below when the page is too narrow.
    font_ = printFont(9, false);
    bold_ = printFont(9, true);
    titleFont_ = printFont(15, true);
    const int columns = int(report_.captions.size());
    // A kinds list shorter than the captions is padded with Text, the first enumerator, so a
    // missing kind measures and aligns as text.
    report_.kinds.resize(columns);
    padding_ = 1.2 * unitsPerMm;

    // Each column's own width: its caption and its widest text.
    QVector<double> natural(columns, 0);
    wraps_ = QVector<bool>(columns, false);
    {
        const QFontMetricsF metrics(font_);
        const QFontMetricsF boldMetrics(bold_);
        for (int c = 0; c < columns; ++c) natural[c] = boldMetrics.horizontalAdvance(report_.captions.at(c));
        for (int r : sampleRows(report_.rowCount)) {
            for (int c = 0; c < columns; ++c) {
                // Without a cell callback every text is empty, so widths come from the captions
                // alone.
                const QString text = report_.cell ? report_.cell(r, c) : QString();
                natural[c] = std::max(natural[c], metrics.horizontalAdvance(text));
                // A Text column wraps once any sampled text has a character outside the
                // unbreakable set; columns of other kinds never wrap.
                if (report_.kinds[c] == ColumnKind::Text && !wraps_[c] && !unbreakable(text)) wraps_[c] = true;
            }
        }
        // Padding on both sides of every column.
        for (double &w : natural) w += 2 * padding_;
    }

    const QMarginsF margins(10, 10, 10, 10);
    const double total = std::accumulate(natural.begin(), natural.end(), 0.0);
    const double portraitWidth = (210 - 20) * unitsPerMm;
    // Landscape is chosen only when the natural widths exceed the 190 mm printable width of a
    // portrait page.
    const bool landscape = total > portraitWidth;
    layout_ = QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                          margins, QPageLayout::Millimeter);
    // The paper size minus 10 mm margins on each side.
    const QSizeF paper = landscape ? QSizeF(297 - 20, 210 - 20) : QSizeF(210 - 20, 297 - 20);
    page_ = paper * unitsPerMm;
    const double width = page_.width();

    // The columns fill the page width. Texts that may wrap give up width
    // first (down to a few characters); when even then the page is too
    // narrow, the print gets smaller.
    const double fewCharacters = QFontMetricsF(font_).horizontalAdvance(QStringLiteral("四个汉字")) + 2 * padding_;
    double fixed = 0, wrapping = 0, wrappingLeast = 0;
    for (int c = 0; c < columns; ++c) {
        if (wraps_[c]) {
            wrapping += natural[c];
            wrappingLeast += std::min(natural[c], fewCharacters);
        } else {
            fixed += natural[c];
        }
    }
    double scale = 1;
    // Example: fixed 1500 and wrapping-least 500 units against a width of 1600 give scale 0.8. The
    // scale never goes below 0.55; fonts, widths and padding all shrink by it.
    if (fixed + wrappingLeast > width && fixed + wrappingLeast > 0) {
        scale = std::max(0.55, width / (fixed + wrappingLeast));
        font_ = printFont(9 * scale, false);
        bold_ = printFont(9 * scale, true);
        for (double &w : natural) w *= scale;
        fixed *= scale;
        wrapping *= scale;
        padding_ *= scale;
    }
    widths_ = natural;
    if (fixed + wrapping <= width) {
        // When everything fits, every column grows by one factor to fill the width exactly.
        const double spread = (fixed + wrapping) > 0 ? width / (fixed + wrapping) : 1;
        for (double &w : widths_) w *= spread;
    } else if (wrapping > 0) {
        // Otherwise fixed columns keep their widths and wrapping columns share what remains in
        // proportion to their natural widths. Example: room 600 with natural widths 300 and 100
        // gives 450 and 150. With no wrapping column, widths stay natural.
        const double room = std::max(0.0, width - fixed);
        for (int c = 0; c < columns; ++c)
            if (wraps_[c]) widths_[c] = room * natural[c] / wrapping;
    }
    // Line height of the possibly scaled body font; rows, headers and the page-number band are all
    // sized from it.
    lineHeight_ = QFontMetricsF(font_).height();
}

double PagedTable::rowHeight(int row) const
{
    // One line plus padding; only wrapping columns can make a row taller.
    const double single = lineHeight_ + padding_;
    double height = single;
    const QFontMetricsF metrics(font_);
    for (int c = 0; c < widths_.size(); ++c) {
        if (!wraps_[c]) continue;
        const QString text = report_.cell(row, c);
        const double inner = widths_[c] - 2 * padding_;
        // A text that fits on one line skips the costlier wrapped measure.
        if (metrics.horizontalAdvance(text) <= inner) continue;
        const QRectF box = metrics.boundingRect(QRectF(0, 0, inner, 1e6), Qt::TextWordWrap | Qt::TextWrapAnywhere, text);
        // The same wrap flags paintPage uses, so measured and painted heights agree.
        height = std::max(height, box.height() + padding_);
    }
    // A row is never taller than half a page.
    return std::min(height, page_.height() / 2);
}

double PagedTable::headerBlockHeight(bool first) const
{
    const QFontMetricsF boldMetrics(bold_);
    // The caption band is as tall as the tallest caption wrapped in its column, and at least one
    // line.
    double captions = lineHeight_;
    for (int c = 0; c < widths_.size(); ++c)
        captions = std::max(captions, boldMetrics
                                          .boundingRect(QRectF(0, 0, widths_[c] - 2 * padding_, 1e6),
                                                        Qt::TextWordWrap | Qt::TextWrapAnywhere, report_.captions.at(c))
                                          .height());
    double height = captions + padding_;
    // Only the first page carries the title (1.8 title-font lines) and the header lines (1.3 lines
    // each), matching what paintPage draws.
    if (first) height += QFontMetricsF(titleFont_).height() * 1.8 + report_.headerLines.size() * lineHeight_ * 1.3;
    return height;
}

double PagedTable::footerBlockHeight() const
{
    if (report_.footerLines.isEmpty()) return 0;
    const QRectF box = QFontMetricsF(font_).boundingRect(QRectF(0, 0, page_.width(), 1e6), Qt::TextWordWrap,
                                                         report_.footerLines.join(QStringLiteral("    ")));
    // Footer lines are joined with four spaces into one wrapped paragraph, plus one line for the
    // gap above it.
    return box.height() + lineHeight_;
}

// Assigns rows to pages for about the given milliseconds, resuming from nextRow_ and y_ across
// calls. Returns true once every row is placed; later calls return true at once.
bool PagedTable::layOut(int milliseconds)
{
    if (done_) return true;
    QElapsedTimer clock;
    clock.start();
    // Leaves 1.6 lines at the bottom for the page number.
    const double bottom = page_.height() - 1.6 * lineHeight_;  // the page number below
    if (pageStarts_.isEmpty()) {
        // First call: page 0 begins at row 0, below the title block.
        pageStarts_.append(0);
        y_ = headerBlockHeight(true);
    }
    const double header = headerBlockHeight(false);
    while (nextRow_ < report_.rowCount) {
        const double height = rowHeight(nextRow_);
        // A row never splits: it begins the next page when it does not fit.
        if (y_ + height > bottom && nextRow_ > pageStarts_.last()) {
            pageStarts_.append(nextRow_);
            y_ = header;
        }
        y_ += height;
        ++nextRow_;
        // The clock is read only every 64 rows, so a slice can run past its budget by up to 64 row
        // measurements.
        if ((nextRow_ & 63) == 0 && clock.elapsed() >= milliseconds) return false;
    }
    // The footer gets a page of its own when it does not fit under the last row.
    footerOnNewPage_ = y_ + footerBlockHeight() > bottom;
    done_ = true;
    return true;
}

int PagedTable::pageCount() const
{
    // While layout runs, the page still being filled is not counted: two recorded starts mean one
    // finished page. When done, the count is the starts plus any footer-only page.
    if (done_) return int(pageStarts_.size()) + (footerOnNewPage_ ? 1 : 0);
    return std::max(0, int(pageStarts_.size()) - 1);
}

void PagedTable::paintPage(QPainter *painter, int page) const
{
    if (page < 0 || page >= pageCount()) return;
    painter->save();
    // Line width 0.25 mm in layout units.
    painter->setPen(QPen(Qt::black, 0.25 * unitsPerMm));
    double y = 0;
    const double width = page_.width();
    // The footer-only page has index pageStarts_.size(); it draws no captions or rows.
    const bool footerPage = page == int(pageStarts_.size());
    if (page == 0) {
        painter->setFont(titleFont_);
        const double titleHeight = QFontMetricsF(titleFont_).height() * 1.8;
        painter->drawText(QRectF(0, 0, width, titleHeight), Qt::AlignHCenter | Qt::AlignVCenter, report_.title);
        y = titleHeight;
        painter->setFont(font_);
        for (const QString &line : report_.headerLines) {
            painter->drawText(QRectF(0, y, width, lineHeight_ * 1.3), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lineHeight_ * 1.3;
        }
    }
    if (!footerPage) {
        // The captions head every page.
        const double captionsHeight = headerBlockHeight(false);
        double x = 0;
        painter->setFont(bold_);
        for (int c = 0; c < widths_.size(); ++c) {
            const QRectF cellBox(x, y, widths_[c], captionsHeight);
            // Captions stand on light grey instead of a bold face.
            painter->fillRect(cellBox, QColor(230, 230, 230));
            painter->drawRect(cellBox);
            painter->drawText(cellBox.adjusted(padding_, padding_ / 2, -padding_, -padding_ / 2),
                              Qt::AlignCenter | Qt::TextWordWrap | Qt::TextWrapAnywhere, report_.captions.at(c));
            x += widths_[c];
        }
        y += captionsHeight;
        painter->setFont(font_);
        const int first = pageStarts_.at(page);
        // The last recorded page ends at nextRow_, the first row not yet placed.
        const int end = page + 1 < pageStarts_.size() ? pageStarts_.at(page + 1) : nextRow_;
        for (int r = first; r < end; ++r) {
            // Heights are measured again exactly as layOut measured them, so the rows land where
            // pagination expected.
            const double height = rowHeight(r);
            x = 0;
            for (int c = 0; c < widths_.size(); ++c) {
                const QRectF cellBox(x, y, widths_[c], height);
                painter->drawRect(cellBox);
                // Numeric kinds align right. kinds.value() yields Text for a column beyond the
                // list.
                int flags = Qt::AlignVCenter | (numeric(report_.kinds.value(c)) ? Qt::AlignRight : Qt::AlignLeft);
                flags |= wraps_[c] ? int(Qt::TextWordWrap | Qt::TextWrapAnywhere) : int(Qt::TextSingleLine);
                painter->save();
                // The clip keeps the text of a height-capped row out of the cells below it.
                painter->setClipRect(cellBox);
                painter->drawText(cellBox.adjusted(padding_, padding_ / 2, -padding_, -padding_ / 2), flags,
                                  report_.cell(r, c));
                painter->restore();
                x += widths_[c];
            }
            y += height;
        }
    }
    // The footer goes on the last page, which is the footer-only page when footerOnNewPage_ is
    // set.
    const bool last = done_ && page == pageCount() - 1;
    if (last && !report_.footerLines.isEmpty()) {
        painter->drawText(QRectF(0, y + lineHeight_ * 0.5, width, page_.height() - y), Qt::AlignLeft | Qt::TextWordWrap,
                          report_.footerLines.join(QStringLiteral("    ")));
    }
    QString number = QStringLiteral("第 %1 页").arg(page + 1);
    // The page total is added only once layout is done, since the count grows until then.
    if (done_) number += QStringLiteral("，共 %1 页").arg(pageCount());
    painter->drawText(QRectF(0, page_.height() - 1.4 * lineHeight_, width, 1.4 * lineHeight_),
                      Qt::AlignHCenter | Qt::AlignBottom, number);
    painter->restore();
}

// ------------------------------------------------------------ from a grid

TableReport gridTableReport(ListGrid *grid, const GridReport &report)
{
    // Without report columns, the grid's visible columns are used. Otherwise each named field
    // takes its grid column's kind and texts when declared (matched case-insensitively, last match
    // wins) under the report's caption.
    QVector<GridColumn> columns;
    if (report.columns.isEmpty()) {
        columns = grid->visibleColumns();
    } else {
        for (const ReportColumn &rc : report.columns) {
            GridColumn c;
            c.field = rc.field;
            for (const GridColumn &g : grid->columns())
                if (g.field.compare(rc.field, Qt::CaseInsensitive) == 0) c = g;
            c.caption = rc.caption;
            columns.append(c);
        }
    }
    // Report sums replace the grid's footer sums only when given.
    const QVector<GridSum> sums = report.sums.isEmpty() ? grid->sums() : report.sums;
    QStringList fields;
    TableReport table;
    table.title = report.title;
    for (const GridColumn &c : std::as_const(columns)) {
        fields.append(c.field);
        table.captions.append(c.caption);
        table.kinds.append(c.kind);
    }
    // Sum fields follow the shown fields in each fetched row, so sum i sits at index
    // columns.size() + i.
    for (const GridSum &sum : sums) fields.append(sum.field);
    // The rows are shared with the cell callback, which lives on in the returned TableReport.
    auto rows = std::make_shared<QVector<QVector<QVariant>>>(grid->fetchAll(fields));
    table.rowCount = int(rows->size());
    // Cells format the stored value with formatCell; a column's rowText plays no part here.
    table.cell = [rows, columns](int row, int column) { return formatCell(columns.at(column), rows->at(row).value(column)); };
    table.headerLines = report.headerLines;
    // The print-date line always follows the report's own header lines.
    table.headerLines.append(QStringLiteral("打印日期：") + (report.withTime ? db::Clock::nowText() : db::Clock::todayText()));
    // countFormat's %1 receives the row count.
    if (!report.countFormat.isEmpty()) table.footerLines.append(report.countFormat.arg(table.rowCount));
    for (int i = 0; i < sums.size(); ++i) {
        GridColumn c;
        for (const GridColumn &g : grid->columns())
            if (g.field.compare(sums[i].field, Qt::CaseInsensitive) == 0) c = g;
        // A sum whose field has no declared column, or a non-numeric one, is shown as text.
        if (!numeric(c.kind)) c.kind = ColumnKind::Text;
        // Whole numbers stay whole (money is stored in ten-thousandths); a
        // fraction anywhere makes the total a fraction.
        const int at = int(columns.size()) + i;
        qlonglong whole = 0;
        double real = 0;
        bool fractional = false;
        for (const QVector<QVariant> &row : std::as_const(*rows)) {
            const QVariant v = row.value(at);
            if (v.isNull()) continue;
            // A double or float value anywhere switches the footer to the floating total; both
            // totals are always accumulated, and null values are skipped.
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) fractional = true;
            whole += v.toLongLong();
            real += v.toDouble();
        }
        table.footerLines.append(sums[i].caption + formatCell(c, fractional ? QVariant(real) : QVariant::fromValue(whole)));
    }
    return table;
}

// ------------------------------------------------------------ printing

namespace {

// Paints the pages from `first` to `last` on the printer, one at a time,
// keeping the window alive; false when cancelled.
bool printPages(PagedTable &table, QPrinter &printer, QWidget *parent)
{
    // With no parent there is no progress dialog: layout and printing run without processing
    // events or any chance to cancel.
    std::unique_ptr<QProgressDialog> progress;
    if (parent) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("正在排版……"), QStringLiteral("取消"), 0,
                                                     table.report().rowCount, parent);
        progress->setWindowTitle(QStringLiteral("打印"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(300);
    }
    while (!table.layOut(50)) {
        if (progress) {
            // Events are processed only between 50 ms layout slices.
            progress->setValue(table.rowsLaidOut());
            QApplication::processEvents();
            if (progress->wasCanceled()) return false;
        }
    }
    int first = 0;
    int last = table.pageCount() - 1;
    // The print dialog's range is 1-based. Pages past the last are dropped, and a range starting
    // past the end prints nothing.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(0, printer.fromPage() - 1);
        last = std::min(last, printer.toPage() - 1);
    }
    if (progress) {
        progress->setLabelText(QStringLiteral("正在打印……"));
        progress->setRange(0, std::max(1, last - first + 1));
        progress->setValue(0);
    }
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // paintPage draws in layout units; scaling by resolution over Dpi maps them to printer pixels.
    const double scale = printer.resolution() / PagedTable::Dpi;
    for (int page = first; page <= last; ++page) {
        if (page > first) printer.newPage();
        painter.save();
        painter.scale(scale, scale);
        table.paintPage(&painter, page);
        painter.restore();
        if (progress) {
            progress->setValue(page - first + 1);
            QApplication::processEvents();
            if (progress->wasCanceled()) {
                // Cancelling mid-print aborts the printer job.
                printer.abort();
                return false;
            }
        }
    }
    painter.end();
    return true;
}

// One page of the preview, as wide as the window.
class PageView : public QWidget {
public:
    PageView(const PagedTable &table, QWidget *parent) : QWidget(parent), table_(table)
    {
        // paintEvent fills the whole widget, so Qt need not clear the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Index of the shown page, set by TablePreview::showPage.
    int page = 0;
    void fitWidth(int width)
    {
        const QSizeF paper = table_.pageLayout().fullRect(QPageLayout::Millimeter).size();
        const int w = std::max(200, width);
        // The height follows the paper's aspect ratio, plus the grey gap above and below. Widths
        // under 200 pixels are raised to 200.
        setFixedSize(w, int(w * paper.height() / paper.width()) + 2 * Gap);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(160, 160, 160));
        const QSizeF paper = table_.pageLayout().fullRect(QPageLayout::Millimeter).size();
        // Layout units to screen pixels: the sheet width divided by the paper width in units.
        const double scale = (width() - 2.0 * Gap) / (paper.width() * unitsPerMm);
        const QRectF sheet(Gap, Gap, width() - 2.0 * Gap, paper.height() * unitsPerMm * scale);
        painter.fillRect(sheet, Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(sheet.topLeft());
        painter.scale(scale, scale);
        const QMarginsF margins = table_.pageLayout().margins(QPageLayout::Millimeter);
        // Shifted by the margins, since paintPage draws within the printable area only.
        painter.translate(margins.left() * unitsPerMm, margins.top() * unitsPerMm);
        table_.paintPage(&painter, page);
    }

private:
    static constexpr int Gap = 12;
    // Refers to the dialog's own PagedTable, which outlives this child view.
    const PagedTable &table_;
};

class TablePreview : public QDialog {
public:
    TablePreview(const TableReport &report, QWidget *parent) : QDialog(parent), table_(report)
    {
        setObjectName(QStringLiteral("TablePreview"));
        setWindowTitle(QStringLiteral("打印预览 - ") + report.title);
        auto *layout = new QVBoxLayout(this);
        auto *bar = new QHBoxLayout;
        btnPrint_ = named(new QPushButton(QStringLiteral("打印(&P)")), "btnPrint");
        btnFirst_ = named(new QPushButton(QStringLiteral("首页")), "btnFirst");
        btnPrev_ = named(new QPushButton(QStringLiteral("上一页")), "btnPrev");
        btnNext_ = named(new QPushButton(QStringLiteral("下一页")), "btnNext");
        btnLast_ = named(new QPushButton(QStringLiteral("末页")), "btnLast");
        pageLabel_ = named(new QLabel, "pageLabel");
        auto *btnClose = named(new QPushButton(QStringLiteral("关闭")), "btnClose");
        for (QPushButton *b : {btnPrint_, btnFirst_, btnPrev_, btnNext_, btnLast_}) {
            b->setAutoDefault(false);
            bar->addWidget(b);
        }
        bar->addWidget(pageLabel_);
        bar->addStretch(1);
        progress_ = named(new QProgressBar, "layoutProgress");
        progress_->setRange(0, std::max(1, report.rowCount));
        progress_->setFormat(QStringLiteral("正在排版 %p%"));
        btnCancel_ = named(new QPushButton(QStringLiteral("取消")), "btnCancel");
        btnCancel_->setAutoDefault(false);
        bar->addWidget(progress_);
        bar->addWidget(btnCancel_);
        btnClose->setAutoDefault(false);
        bar->addWidget(btnClose);
        layout->addLayout(bar);
        scroll_ = new QScrollArea(this);
        scroll_->setAlignment(Qt::AlignHCenter);
        view_ = new PageView(table_, scroll_);
        scroll_->setWidget(view_);
        // Viewport resizes refit the page to the new width (see eventFilter).
        scroll_->viewport()->installEventFilter(this);
        layout->addWidget(scroll_, 1);

        connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
        connect(btnFirst_, &QPushButton::clicked, this, [this] { showPage(0); });
        connect(btnPrev_, &QPushButton::clicked, this, [this] { showPage(view_->page - 1); });
        connect(btnNext_, &QPushButton::clicked, this, [this] { showPage(view_->page + 1); });
        connect(btnLast_, &QPushButton::clicked, this, [this] { showPage(table_.pageCount() - 1); });
        connect(btnPrint_, &QPushButton::clicked, this, [this] { print(); });
        // Cancel stops the layout steps and disables printing; the pages laid out so far stay
        // viewable.
        connect(btnCancel_, &QPushButton::clicked, this, [this] {
            stepper_.stop();
            progress_->setFormat(QStringLiteral("已停止排版"));
            btnCancel_->setEnabled(false);
            btnPrint_->setEnabled(false);
        });
        // A zero interval runs a step on each pass of the event loop.
        stepper_.setInterval(0);
        connect(&stepper_, &QTimer::timeout, this, [this] { step(); });

        // The first page at once; the others while the operator reads it.
        while (table_.pageCount() < 1 && !table_.layOut(200)) {}
        stepper_.start();
        updatePages();
        // 95% of the parent window's size, else 960×720.
        if (const QWidget *anchor = parent ? parent->window() : nullptr) resize(anchor->size() * 0.95);
        else resize(960, 720);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The page is as wide as the room the window gives it.
        if (watched == scroll_->viewport() && event->type() == QEvent::Resize)
            view_->fitWidth(scroll_->viewport()->width());
        return QDialog::eventFilter(watched, event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_PageDown: showPage(view_->page + 1); return;
        case Qt::Key_PageUp: showPage(view_->page - 1); return;
        case Qt::Key_Home: showPage(0); return;
        case Qt::Key_End: showPage(table_.pageCount() - 1); return;
        default: QDialog::keyPressEvent(event);
        }
    }

private:
    void step()
    {
        // 40 ms per step keeps the dialog responsive between steps.
        const bool finished = table_.layOut(40);
        progress_->setValue(table_.rowsLaidOut());
        if (finished) {
            stepper_.stop();
            progress_->hide();
            btnCancel_->hide();
        }
        updatePages();
    }
    void updatePages()
    {
        const int count = table_.pageCount();
        pageLabel_->setText(table_.laidOut() ? QStringLiteral("第 %1 页，共 %2 页").arg(view_->page + 1).arg(count)
                                             : QStringLiteral("第 %1 页，已排 %2 页").arg(view_->page + 1).arg(count));
        btnFirst_->setEnabled(view_->page > 0);
        btnPrev_->setEnabled(view_->page > 0);
        btnNext_->setEnabled(view_->page + 1 < count);
        btnLast_->setEnabled(view_->page + 1 < count);
    }
    void showPage(int page)
    {
        // Out-of-range pages are ignored, so keys and buttons at either end do nothing.
        if (page < 0 || page >= table_.pageCount()) return;
        view_->page = page;
        view_->update();
        scroll_->verticalScrollBar()->setValue(0);
        updatePages();
    }
    void print()
    {
        // Layout pauses while the print dialog is open. printPages finishes it when accepted; the
        // stepper restarts only if layout is still unfinished afterwards, as after a refused
        // dialog or a cancel during layout.
        stepper_.stop();
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(table_.pageLayout());
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        if (dialog.exec() == QDialog::Accepted) printPages(table_, printer, this);
        if (!table_.laidOut()) stepper_.start();
        progress_->setValue(table_.rowsLaidOut());
        if (table_.laidOut()) {
            progress_->hide();
            btnCancel_->hide();
        }
        updatePages();
        view_->update();
    }

    // Owns the layout that the page view and printing both read.
    PagedTable table_;
    QTimer stepper_;
    QScrollArea *scroll_;
    PageView *view_;
    QLabel *pageLabel_;
    QProgressBar *progress_;
    QPushButton *btnPrint_, *btnFirst_, *btnPrev_, *btnNext_, *btnLast_, *btnCancel_;
};

}  // namespace

QString printTableToPdf(const TableReport &report, const QString &path)
{
    // An existing file is removed first, so a file with no bytes afterwards means nothing was
    // written. Returns an empty string on success, otherwise the message.
    if (QFileInfo::exists(path) && !QFile::remove(path)) return QStringLiteral("无法写入文件：") + path;
    PagedTable table(report);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(table.pageLayout());
    if (!printPages(table, printer, nullptr) || QFileInfo(path).size() <= 0)
        return QStringLiteral("无法写入文件：") + path;
    return QString();
}

void showTablePreview(const TableReport &report, QWidget *parent)
{
    // With a probe, the preview is shown non-modally, painted once and handed to the probe's
    // callback, then destroyed when this function returns.
    TablePreview preview(report, parent);
    if (probe) {
        preview.show();
        QApplication::processEvents();
        preview.repaint();
        if (probe->opened) probe->opened(&preview);
        return;
    }
    preview.exec();
}

TablePreviewProbe::TablePreviewProbe(std::function<void(QWidget *)> callback) : opened(std::move(callback))
{
    // The newest probe takes over from any earlier one.
    probe = this;
}

TablePreviewProbe::~TablePreviewProbe()
{
    // Guarded so that destroying an older probe does not unregister a newer one.
    if (probe == this) probe = nullptr;
}

}  // namespace ui
