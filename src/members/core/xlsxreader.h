#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// Reading one sheet of an Excel 2007 and later workbook (.xlsx): a zip
// archive of XML parts. Every cell is read as the text it shows: shared and
// inline strings as they are, numbers as a person reads them, and numbers
// in a date style as "yyyy-MM-dd".
namespace members::xlsx {

struct SheetRows {
    // Every row from the first to the last one holding a cell, in sheet
    // order; rows and cells the file leaves out are empty, so that a row's
    // index is its place in the sheet.
    QVector<QStringList> rows;
    bool found = false;  // the file is a workbook holding the sheet
};

SheetRows readSheet(const QString &path, const QString &sheetName);

// The number format ids that show a date: the built-in ids 14 to 22, and
// a custom format (its code) with a year, month or day and no time of day
// alone.
bool isDateFormat(int id, const QString &code);

}  // namespace members::xlsx
