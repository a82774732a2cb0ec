/*
 * Turns reports into printed output. Grid queries become HTML tables or paged TableReports, HTML
 * templates are filled from variables, and slips are laid out on narrow roll paper sized to their
 * text. The preview functions open a QPrintPreviewDialog whose paintRequested handler renders the
 * HTML afresh. The PDF functions render straight into a file and then check that the file is not
 * empty. While a PreviewRecorder exists, every preview appends its HTML to the recorder instead of
 * opening a window.
 */
#include "ui/report.h"

#include "db/clock.h"
#include "db/sql.h"
#include "ui/action.h"
#include "ui/messages.h"
#include "ui/pagedreport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QAbstractTextDocumentLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>

namespace ui {
namespace {

// Holds the newest PreviewRecorder alive. Its constructor sets the pointer, and its destructor
// clears it only if it still points at that recorder.
PreviewRecorder *recorder = nullptr;

void setupPage(QPrinter &printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    // A4 with 10 mm margins on each side; this is the page of every HTML report that is not a
    // slip.
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

void render(const QString &html, QPrinter *printer)
{
    QTextDocument doc;
    // One font for every cell, so that rows of digits and rows of Chinese
    // line up and break between pages alike; its glyphs map one to one to
    // characters, so a PDF's text can be searched.
    QFont font = doc.defaultFont();
    font.setFamilies(printFontFamilies());
    font.setPointSize(10);
    doc.setDefaultFont(font);
    doc.setHtml(html);
    // print splits the document across the printer's pages by itself.
    doc.print(printer);
}

bool numeric(ColumnKind kind)
{
    return kind == ColumnKind::Money || kind == ColumnKind::Decimal || kind == ColumnKind::Integer;
}

GridColumn gridColumn(ListGrid *grid, const QString &field)
{
    // Matches the field case-insensitively. An unknown field yields a column with only its field
    // set, and the struct's defaults are used for the rest.
    for (const GridColumn &c : grid->columns())
        if (c.field.compare(field, Qt::CaseInsensitive) == 0) return c;
    GridColumn c;
    c.field = field;
    return c;
}

// Total of stored values: whole numbers stay whole (money is stored in
// ten-thousandths), a fraction anywhere makes the total a double.
QVariant total(const QVector<QVector<QVariant>> &rows, int at)
{
    qlonglong whole = 0;
    double real = 0;
    bool fractional = false;
    // Both sums run side by side so the choice can be made at the end. Values 2 and 3 give the
    // whole number 5, while 2 and 1.5 mark the column fractional and give the double 3.5. Null
    // values are skipped, so a column of nulls totals 0.
    for (const QVector<QVariant> &row : rows) {
        const QVariant v = row.value(at);
        if (v.isNull()) continue;
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) fractional = true;
        whole += v.toLongLong();
        real += v.toDouble();
    }
    return fractional ? QVariant(real) : QVariant::fromValue(whole);
}

}  // namespace

QString tableReportHtml(const QString &title, const QStringList &headerLines, const QStringList &captions,
                        const QVector<QStringList> &rows, const QStringList &footerLines,
                        const QVector<bool> &rightAligned, const QVector<int> &widths)
{
    QString html;
    html += QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>");
    html += QStringLiteral("<h2 align=\"center\">%1</h2>").arg(title.toHtmlEscaped());
    for (const QString &line : headerLines) html += QStringLiteral("<p>%1</p>").arg(line.toHtmlEscaped());
    html += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                           "style=\"border-collapse:collapse\"><thead><tr>");
    // Widths are relative: 2, 1 and 1 give a total of 4 and cells of 50%, 25% and 25%. With no
    // widths, or none positive, no width attribute is written and the table divides the space
    // itself.
    int totalWidth = 0;
    for (int i = 0; i < captions.size(); ++i) totalWidth += std::max(0, widths.value(i));
    for (int i = 0; i < captions.size(); ++i) {
        // max(1, ...) keeps a narrow column from being rounded down to 0%.
        const QString width = totalWidth > 0 ? QStringLiteral(" width=\"%1%\"").arg(std::max(1, widths.value(i) * 100 / totalWidth))
                                             : QString();
        html += QStringLiteral("<th%1>%2</th>").arg(width, captions.at(i).toHtmlEscaped());
    }
    html += QStringLiteral("</tr></thead>");
    for (const QStringList &row : rows) {
        html += QStringLiteral("<tr>");
        // Each row is padded or cut to the caption count; a missing cell becomes empty text.
        for (int i = 0; i < captions.size(); ++i) {
            const QString align = rightAligned.value(i) ? QStringLiteral(" align=\"right\"") : QString();
            html += QStringLiteral("<td%1>%2</td>").arg(align, row.value(i).toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    if (!footerLines.isEmpty()) {
        QStringList escaped;
        for (const QString &line : footerLines) escaped.append(line.toHtmlEscaped());
        // All footer lines share one paragraph, separated by four non-breaking spaces.
        html += QStringLiteral("<p>%1</p>").arg(escaped.join(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;")));
    }
    html += QStringLiteral("</body></html>");
    return html;
}

QString gridReportHtml(ListGrid *grid, const GridReport &report)
{
    QVector<GridColumn> columns;
    // Without report columns, the grid's visible columns are printed. Report columns borrow the
    // grid's column for their field (its kind and format) but keep the report's caption.
    if (report.columns.isEmpty()) {
        columns = grid->visibleColumns();
    } else {
        for (const ReportColumn &rc : report.columns) {
            GridColumn c = gridColumn(grid, rc.field);
            c.caption = rc.caption;
            columns.append(c);
        }
    }
    const QVector<GridSum> sums = report.sums.isEmpty() ? grid->sums() : report.sums;

    QStringList fields;
    QStringList captions;
    QVector<bool> right;
    for (const GridColumn &c : std::as_const(columns)) {
        fields.append(c.field);
        captions.append(c.caption);
        right.append(numeric(c.kind));
    }
    // Sum fields are fetched after the shown columns, so sum i sits at index columns.size() + i of
    // each row, which is where total reads it.
    for (const GridSum &s : sums) fields.append(s.field);
    const QVector<QVector<QVariant>> rows = grid->fetchAll(fields);

    QVector<QStringList> cells;
    cells.reserve(rows.size());
    for (const QVector<QVariant> &row : rows) {
        QStringList line;
        for (int i = 0; i < columns.size(); ++i) line.append(formatCell(columns[i], row.value(i)));
        cells.append(line);
    }

    QStringList header = report.headerLines;
    // The print date line comes after the report's own header lines, with the time included when
    // withTime is set.
    header.append(QStringLiteral("打印日期：") + (report.withTime ? db::Clock::nowText() : db::Clock::todayText()));

    QStringList footer;
    if (!report.countFormat.isEmpty()) footer.append(report.countFormat.arg(rows.size()));
    for (int i = 0; i < sums.size(); ++i) {
        GridColumn c = gridColumn(grid, sums[i].field);
        // A sum over a non-numeric column is formatted as text.
        if (!numeric(c.kind)) c.kind = ColumnKind::Text;
        footer.append(sums[i].caption + formatCell(c, total(rows, int(columns.size()) + i)));
    }
    // No widths are passed, so the HTML table decides how the columns share the width.
    return tableReportHtml(report.title, header, captions, cells, footer, right);
}

void printGrid(ListGrid *grid, const QString &title, QWidget *parent)
{
    GridReport report;
    report.title = title;
    printGrid(grid, report, parent);
}

void printGrid(ListGrid *grid, const GridReport &report, QWidget *parent)
{
    // With a recorder, the whole HTML is built and recorded instead of being paged, and database
    // errors are shown rather than thrown on.
    if (recorder) {
        try {
            recorder->shown.append(gridReportHtml(grid, report));
        } catch (const db::DbError &e) {
            showError(e, parent);
        }
        return;
    }
    // A list of any length: laid out page by page as it is shown.
    TableReport table;
    try {
        // The cursor shows busy only while the query runs. A db::DbError from gridTableReport is
        // shown in place of the preview.
        BusyCursor busy;
        table = gridTableReport(grid, report);
    } catch (const db::DbError &e) {
        showError(e, parent);
        return;
    }
    showTablePreview(table, parent);
}

QString printHtmlToPdf(const QString &html, const QString &path)
{
    // Any old file is removed first, so the size check below measures only this run. A file that
    // cannot be removed is reported as unwritable.
    if (QFileInfo::exists(path) && !QFile::remove(path)) return QStringLiteral("无法写入文件：") + path;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    setupPage(printer);
    render(html, &printer);
    // A missing file or an empty one counts as failure, with the same message.
    if (QFileInfo(path).size() <= 0) return QStringLiteral("无法写入文件：") + path;
    return QString();
}

QString renderTemplate(const QString &templateText, const QMap<QString, QString> &vars,
                       const QMap<QString, QString> &htmlVars)
{
    // A placeholder is a name in square brackets that holds no brackets or angle brackets, so
    // markup is never taken for one.
    static const QRegularExpression placeholder(QStringLiteral("\\[([^\\[\\]<>]+)\\]"));
    QString out;
    out.reserve(templateText.size());
    qsizetype at = 0;
    QRegularExpressionMatchIterator it = placeholder.globalMatch(templateText);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(templateText).mid(at, m.capturedStart() - at);
        const QString name = m.captured(1);
        // With vars name=A&B, the template "[name] [x]" becomes "A&amp;B [x]". htmlVars go in raw
        // and take precedence over vars, vars are escaped, and unknown names stay as written.
        if (htmlVars.contains(name))
            out += htmlVars.value(name);
        else if (vars.contains(name))
            out += vars.value(name).toHtmlEscaped();
        else
            out += m.captured(0);
        at = m.capturedEnd();
    }
    out += QStringView(templateText).mid(at);
    return out;
}

QString reportTemplatePath(const QString &name)
{
    // Templates live in the report folder beside the executable, as name.html.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/report/") + name + QStringLiteral(".html");
}

QString loadReportTemplate(const QString &name, QString *error)
{
    QFile file(reportTemplatePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        // On failure the result is empty text, with the reason in error when one is given.
        if (error) *error = QStringLiteral("找不到报表文件：") + file.fileName();
        return QString();
    }
    // error is cleared on success, so a caller can tell a failure from a template file that is
    // merely empty.
    if (error) error->clear();
    return QString::fromUtf8(file.readAll());
}

void ReportPreview::show(const QString &html, QWidget *parent)
{
    if (recorder) {
        recorder->shown.append(html);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    setupPage(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    // Most of the screen, centred, so that a page is seen whole and legible
    // where no window manager maximizes the window.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        dialog.resize(area.width() * 9 / 10, area.height() * 9 / 10);
        dialog.move(area.center() - dialog.rect().center());
    }
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    // html is captured by reference; it stays valid because exec blocks until the dialog, and with
    // it the connection, is gone.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&html](QPrinter *p) { render(html, p); });
    dialog.exec();
}

void setSlipText(QTextDocument &doc, const QString &html, int pointSize)
{
    QFont font = doc.defaultFont();
    font.setFamilies(printFontFamilies());
    font.setPointSize(pointSize);
    doc.setDefaultFont(font);
    // A margin of 0 leaves the slip page's own margins as the only ones.
    doc.setDocumentMargin(0);
    doc.setHtml(html);
}

namespace {

void renderSlip(const QString &html, QPrinter *printer)
{
    // Laid out on the printer's own page without the margins a document
    // gets by default: the narrow paper keeps its width.
    QTextDocument doc;
    // Laying out on the printer's device makes fonts measure in its units, which match the page
    // size set next in device pixels.
    doc.documentLayout()->setPaintDevice(printer);
    // 8 points is the same size receiptPage measures with, so the page it computes fits this text.
    setSlipText(doc, html, 8);
    doc.setPageSize(printer->pageRect(QPrinter::DevicePixel).size());
    doc.print(printer);
}

}  // namespace

QPageLayout receiptPage(const QString &html, double paperWidthMm)
{
    // The slip is as long as its text, measured at 72 points to the inch.
    QTextDocument doc;
    setSlipText(doc, html, 8);
    // The paper width less the 2 mm margins on each side, at least 20 mm. For example, 80 mm paper
    // gives 76 mm, about 287 layout pixels.
    const double inner = std::max(20.0, paperWidthMm - 4);
    doc.setTextWidth(inner / 25.4 * 96);  // a document without a device lays out at 96 dots an inch
    // The height is converted back to millimetres and 8 mm is added, with 40 mm as the minimum.
    // For example, text 400 px tall gives 400 / 96 × 25.4 + 8 ≈ 113.8 mm.
    const double heightMm = doc.size().height() / 96 * 25.4 + 8;
    // ExactMatch keeps the custom size instead of snapping it to a standard paper size.
    return QPageLayout(QPageSize(QSizeF(paperWidthMm, std::max(40.0, heightMm)), QPageSize::Millimeter,
                                 QStringLiteral("slip"), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
}

QString printReceiptToPdf(const QString &html, double paperWidthMm, const QString &path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path)) return QStringLiteral("无法写入文件：") + path;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(receiptPage(html, paperWidthMm));
    renderSlip(html, &printer);
    if (QFileInfo(path).size() <= 0) return QStringLiteral("无法写入文件：") + path;
    return QString();
}

void openSlipPreview(QPrintPreviewDialog &dialog, QWidget *parent)
{
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Without a screen, a 1024 × 768 area is assumed.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // At most 560 wide and 90% of the screen height, a narrow window like the slip itself.
    dialog.resize(std::min(560, area.width()), area.height() * 9 / 10);
    // If the preview widget is found among the dialog's children, it shows one page at a time
    // fitted to its width; otherwise the dialog keeps its defaults.
    if (auto *view = dialog.findChild<QPrintPreviewWidget *>()) {
        view->setViewMode(QPrintPreviewWidget::SinglePageView);
        view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    }
}

void showReceipt(const QString &html, double paperWidthMm, QWidget *parent)
{
    if (recorder) {
        recorder->shown.append(html);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // The page is measured once from the html before the dialog opens, and renderSlip lays the
    // text out on it at each repaint.
    printer.setPageLayout(receiptPage(html, paperWidthMm));
    QPrintPreviewDialog dialog(&printer, parent);
    openSlipPreview(dialog, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&html](QPrinter *p) { renderSlip(html, p); });
    dialog.exec();
}

PreviewRecorder::PreviewRecorder() { recorder = this; }
PreviewRecorder::~PreviewRecorder()
{
    // A recorder that a newer one has replaced leaves the pointer to the newer one.
    if (recorder == this) recorder = nullptr;
}

}  // namespace ui
