#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

class QByteArray;

// Reading a member list that a club brings along: an Excel 97-2003 workbook
// (.xls), an Excel 2007 and later workbook (.xlsx) or a comma-separated
// text file (.csv, UTF-8 or GBK). The first row
// holds the column headers; every cell is read as the text it shows.
namespace members {

struct Sheet {
    QStringList headers;
    // The rows below the headers, in sheet order, blank rows included, so
    // that a row's index is its place in the sheet.
    QVector<QStringList> rows;
    // The cell of a row in a column, "" beyond the row's end.
    QString cell(int row, int column) const;
};

struct SheetResult {
    Sheet sheet;
    QString error;  // empty when the file was read
};

// Reads the workbook's sheet named like the file without its extension
// (名单.xls -> sheet 名单), or the whole .csv file.
SheetResult readSheet(const QString &path);
SheetResult readXls(const QString &path);
SheetResult readXlsx(const QString &path);
SheetResult readCsv(const QString &path);
// The text of a .csv file: UTF-8 (with or without its mark) when it reads
// as such, otherwise GBK.
QString decodeCsvBytes(const QByteArray &bytes);
// Splits comma-separated text into rows of cells: quoted cells may hold
// commas, doubled quotes and line breaks.
QVector<QStringList> parseCsv(const QString &text);

}  // namespace members
