#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

// The entry ticket: the template report/hyxp.html filled with the ticket's
// variables, laid out on a page as wide as the ticket paper.
namespace gate {

// The ticket's markup; a variable not handed over prints nothing. Empty
// with *error set when the template cannot be read.
QString ticketHtml(const QMap<QString, QString> &vars, QString *error = nullptr);
// Sets the printer's page to the paper type's width.
void setupTicketPage(QPrinter &printer, const QString &paperType);
// Lays the ticket out into a PDF file. Empty text on success, else what
// went wrong.
QString printTicketToPdf(const QString &html, const QString &paperType, const QString &path);
// The print preview of the ticket, printing to the printer at the stored
// position of the installed printers (the default printer when none).
void showTicket(const QString &html, const QString &paperType, int printerPosition, QWidget *parent);

// Tests replace the preview: while one lives, every ticket that would be
// shown is recorded instead.
class TicketRecorder {
public:
    TicketRecorder();
    ~TicketRecorder();
    QStringList shown;
};

}  // namespace gate
