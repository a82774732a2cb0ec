#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include <initializer_list>
#include <utility>

class QByteArray;

// Reading a member list that a club brings along: an Excel 97-2003 workbook
// (.xls), an Excel 2007 and later workbook (.xlsx) or a comma-separated
// text file (.csv, UTF-8 or GBK). The first row
// holds the column headers; every cell is read as the text it shows.
namespace members {

// One row of a sheet: only the cells that hold text, by column, so that a
// cell far to the right costs no more than one beside the others.
struct SheetRow {
    QVector<std::pair<int, QString>> cells;  // ascending columns, texts not empty

    SheetRow() = default;
    // A row given cell by cell from the first column; empty texts are gaps.
    SheetRow(const QStringList &texts);
    SheetRow(std::initializer_list<QString> texts) : SheetRow(QStringList(texts)) {}

    QString cell(int column) const;
    void set(int column, const QString &text);
    // The cells from the first column up to the last one holding text.
    QStringList texts() const;
    bool operator==(const SheetRow &other) const { return cells == other.cells; }
};

struct Sheet {
    // The headers of the first row, from the first column to the last one
    // with a header.
    QStringList headers;
    // The rows below the headers, in sheet order, blank rows included, so
    // that a row's index is its place in the sheet; cells beyond the last
    // header are left out.
    QVector<SheetRow> rows;
    // The cell of a row in a column, "" beyond the row's end.
    QString cell(int row, int column) const;
};

struct SheetResult {
    Sheet sheet;
    QString error;  // empty when the file was read
};

// Reads the workbook's sheet named like the file without its extension
// (名单.xls -> sheet 名单), or its only sheet when it has one and no sheet
// of that name; or the whole .csv file.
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

// What the readers share: the limits a workbook must keep, the refusals,
// the choice of the sheet and the texts of numbers and dates.
namespace sheetread {

// The largest sheet a spreadsheet program makes.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;
// The longest text one cell holds in a spreadsheet program.
constexpr int MaxCellText = 32767;
// The most cells with text read from one sheet: far more than any member
// list, few enough to stay within the memory of a desk PC.
constexpr int MaxCells = 2000000;

QString damaged();     // "文件已损坏，不能导入"
QString tooLarge();    // "文件已损坏或过大"
QString notWorkbook(); // the file is no workbook at all

// The sheet to read among the workbook's sheets: the one named `wanted`,
// else the only one; -1 when there is no such sheet.
int chooseSheet(const QStringList &names, const QString &wanted);
// The refusal when chooseSheet found none: names the sheet looked for and
// the sheets the file has.
QString noSuchSheet(const QStringList &names, const QString &wanted);

// Whether a number format shows its number as a date: the built-in date
// formats (14 to 22, and the East Asian ones 27 to 31, 36, 50 to 54, 57
// and 58 that workbooks use without spelling them out), or a custom format
// (its code) with a year, month or day and no time of day alone.
bool isDateFormat(int id, const QString &code);
// A day number of the workbook as "yyyy-MM-dd"; "" when it is no day a
// calendar has. Day numbers of the 1900 system count the 29th of February
// 1900 that never was.
QString serialDateText(double serial, bool system1904);
// Numbers as a person reads them: whole numbers without a point, others
// with up to fifteen significant digits.
QString numberText(double value);

// Collects the cells of a sheet as a reader finds them, in any order, and
// makes the Sheet of them.
class SheetBuilder {
public:
    // Row and column from 0. Refuses (returns false and sets error()) a
    // place beyond the largest sheet and a sheet with too many cells.
    bool add(int row, int column, QString text);
    QString error() const { return error_; }
    Sheet finish();

private:
    QVector<SheetRow> rows_;  // from the header row on
    int cells_ = 0;
    QString error_;
};

}  // namespace sheetread

}  // namespace members
