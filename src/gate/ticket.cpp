#include "gate/ticket.h"

#include "gate/core/terminal.h"
#include "ui/pagedreport.h"
#include "ui/report.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

namespace gate {
namespace {

TicketRecorder *recorder = nullptr;

// Long enough for every line of the ticket with a few lines of notes.
constexpr double ticketHeightMm = 150;

void render(const QString &html, QPrinter *printer)
{
    // Laid out on the printer's own page, without the wide margins a document
    // without pages gets when printed: the narrow ticket paper keeps its width.
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(printer);
    ui::setSlipText(doc, html, 7);
    doc.setPageSize(printer->pageRect(QPrinter::DevicePixel).size());
    doc.print(printer);
}

}  // namespace

QString ticketHtml(const QMap<QString, QString> &vars, QString *error)
{
    const QString text = ui::loadReportTemplate(QStringLiteral("hyxp"), error);
    if (text.isEmpty()) return QString();
    QMap<QString, QString> all = vars;
    for (const QString &name : ticketVariableNames())
        if (!all.contains(name)) all.insert(name, QString());
    return ui::renderTemplate(text, all);
}

void setupTicketPage(QPrinter &printer, const QString &paperType)
{
    printer.setPageSize(QPageSize(QSizeF(paperWidthMm(paperType), ticketHeightMm), QPageSize::Millimeter,
                                  QStringLiteral("ticket"), QPageSize::ExactMatch));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
}

QString printTicketToPdf(const QString &html, const QString &paperType, const QString &path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path)) return QStringLiteral("无法写入文件：") + path;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    setupTicketPage(printer, paperType);
    render(html, &printer);
    if (QFileInfo(path).size() <= 0) return QStringLiteral("无法写入文件：") + path;
    return QString();
}

void showTicket(const QString &html, const QString &paperType, int printerPosition, QWidget *parent)
{
    if (recorder) {
        recorder->shown.append(html);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (printerPosition >= 0 && printerPosition < printers.size()) printer.setPrinterName(printers.at(printerPosition));
    setupTicketPage(printer, paperType);
    QPrintPreviewDialog dialog(&printer, parent);
    // A window of the ticket's proportions with the ticket zoomed to its
    // width, not a maximized strip with a speck of paper in it.
    ui::openSlipPreview(dialog, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&html](QPrinter *p) { render(html, p); });
    dialog.exec();
}

TicketRecorder::TicketRecorder() { recorder = this; }
TicketRecorder::~TicketRecorder() { recorder = nullptr; }

}  // namespace gate
