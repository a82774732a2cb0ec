#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// Writing a table to a spreadsheet file: Excel 97-2003 (.xls, our own
// writer) or Excel 2007 and later (.xlsx, through libxlsxwriter).
namespace ui {

// One table: a header row of captions, then the rows. A cell holding a
// double or an integer is written as a number, a null or empty cell is left
// out, anything else is written as its text (dates stay the texts they are).
struct SheetData {
    QStringList captions;
    QVector<QVector<QVariant>> rows;
    // Columns whose numbers are amounts of money: shown "#,##0.00".
    QSet<int> moneyColumns;
    // Columns formatted as text ("@"), so that what is typed into them
    // later (a card number 00012345) stays as typed.
    QSet<int> textColumns;
    // Column widths in characters; missing or 0 leaves the default width.
    QVector<int> widths;
    // The name of the first sheet; empty gives "Sheet1", "Sheet2" ...
    QString sheetName;
};

// Both return an empty text on success, else what went wrong.
QString writeXls(const QString &path, const SheetData &data);
QString writeXlsx(const QString &path, const SheetData &data);

// The raw pieces of the .xls writer, for callers that already have the
// workbook bytes (and for checking the container on its own).
namespace xls {
// The Workbook stream (BIFF8 records) of the table. Sheets hold at most
// 65536 rows each (header included); a longer table continues on further
// sheets, each starting with the header row again.
QByteArray workbookStream(const SheetData &data);
// A compound document holding one stream named "Workbook".
QByteArray compoundFile(const QByteArray &workbook);
}  // namespace xls

}  // namespace ui
