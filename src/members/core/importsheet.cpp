/*
 * Turns a .csv file into a Sheet and holds the parts the workbook readers share. readSheet picks a
 * reader by the file's suffix. readCsv checks the file's size, decodeCsvBytes chooses UTF-8 or
 * GBK, parseCsv splits the text into rows of cells, and sheetOf feeds every cell to a
 * SheetBuilder, the same builder the workbook readers fill. SheetBuilder::add keeps each row's
 * cells sorted by column through SheetRow, and finish splits off the header row and drops what no
 * header covers. A refusal from the builder stops the reading and becomes the result's error.
 */
#include "members/core/importsheet.h"
#include "members/core/xlsxreader.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

#include <iconv.h>

namespace members {

namespace {

// Checked against the file's size before any of it is read into memory.
constexpr qint64 MaxCsvBytes = 64 * 1024 * 1024;

QString gbkToText(const QByteArray &bytes)
{
    iconv_t cd = iconv_open("UTF-8", "GBK");
    // When iconv offers no GBK converter, the bytes are read as Latin-1, one character per byte.
    if (cd == reinterpret_cast<iconv_t>(-1)) return QString::fromLatin1(bytes);
    // Twice the input plus a margin; the part iconv leaves unwritten is cut off afterwards.
    QByteArray out(bytes.size() * 2 + 16, '\0');
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char *dst = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    // iconv returns -1 when it stops at a byte it cannot convert; any other result means the rest
    // of the input was converted and the loop ends.
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) break;
        // A byte GBK does not know is passed over rather than ending the text.
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    // outLeft is what iconv left unwritten, so the buffer keeps exactly the converted bytes.
    out.truncate(out.size() - static_cast<int>(outLeft));
    return QString::fromUtf8(out);
}

// Gives a .csv file the same limits and trimming as a workbook; the first refused cell ends the
// reading with the builder's error and an empty sheet.
SheetResult sheetOf(const QVector<QStringList> &rows)
{
    SheetResult result;
    sheetread::SheetBuilder builder;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            if (!builder.add(r, c, rows.at(r).at(c))) {
                result.error = builder.error();
                return result;
            }
    result.sheet = builder.finish();
    return result;
}

}  // namespace

// Empty texts take no entry, so {"a", "", "b"} holds columns 0 and 2 only.
SheetRow::SheetRow(const QStringList &texts)
{
    for (int c = 0; c < texts.size(); ++c)
        if (!texts.at(c).isEmpty()) cells.append({c, texts.at(c)});
}

// A binary search over the ascending columns; a column without an entry reads as "".
QString SheetRow::cell(int column) const
{
    const auto it = std::lower_bound(cells.cbegin(), cells.cend(), column,
                                     [](const std::pair<int, QString> &c, int col) { return c.first < col; });
    return it != cells.cend() && it->first == column ? it->second : QString();
}

// Keeps the columns ascending and the texts non-empty: an existing column is overwritten, or
// removed when given "", and a new column is inserted at its sorted place.
void SheetRow::set(int column, const QString &text)
{
    auto it = std::lower_bound(cells.begin(), cells.end(), column,
                               [](const std::pair<int, QString> &c, int col) { return c.first < col; });
    if (it != cells.end() && it->first == column) {
        if (text.isEmpty()) cells.erase(it);
        else it->second = text;
    } else if (!text.isEmpty()) {
        cells.insert(it, {column, text});
    }
}

// Gaps are filled with empty texts: cells at columns 0 and 3 give {"a", "", "", "b"}.
QStringList SheetRow::texts() const
{
    QStringList out;
    for (const auto &c : cells) {
        while (out.size() < c.first) out << QString();
        out << c.second;
    }
    return out;
}

QString Sheet::cell(int row, int column) const
{
    // Negative places and rows past the end read as "" rather than failing.
    if (row < 0 || row >= rows.size() || column < 0) return QString();
    return rows.at(row).cell(column);
}

namespace sheetread {

QString damaged()
{
    return QStringLiteral("文件已损坏，不能导入");
}

QString tooLarge()
{
    return QStringLiteral("文件已损坏或过大");
}

QString notWorkbook()
{
    return QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
}

int chooseSheet(const QStringList &names, const QString &wanted)
{
    // indexOf takes the first of duplicate names. Without a match a single sheet is taken whatever
    // its name ({"Sheet1"} wanting "名单" gives 0), while two unmatched sheets give -1.
    const int named = int(names.indexOf(wanted));
    if (named >= 0) return named;
    return names.size() == 1 ? 0 : -1;
}

QString noSuchSheet(const QStringList &names, const QString &wanted)
{
    return QStringLiteral("导入文件中没有名为“%1”的工作表（文件中的工作表：%2），不能进行导入操作！")
        .arg(wanted, names.isEmpty() ? QStringLiteral("无") : names.join(QStringLiteral("、")));
}

bool isDateFormat(int id, const QString &code)
{
    if (id >= 14 && id <= 22) return true;
    // The East Asian built-in formats: years, months and days (the others
    // among 27 to 58 show times of day).
    if ((id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) || id == 57 || id == 58) return true;
    // Other built-in formats are never dates, and a custom format without a code cannot be judged.
    if (id < 164 || code.isEmpty()) return false;
    // Quoted text, escaped characters and bracketed parts ([Red], [$-804])
    // do not count.
    QString plain;
    // Examples: "0.0\"d\"" loses its quoted d and is no date; "mm:ss" has m beside s and is no
    // date; "yyyy-mm-dd" is one.
    bool quoted = false;
    bool bracket = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (quoted) {
            quoted = c != QLatin1Char('"');
        } else if (bracket) {
            bracket = c != QLatin1Char(']');
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('[')) {
            bracket = true;
        } else if (c == QLatin1Char('\\')) {
            // The backslash and the character it escapes are both left out.
            ++i;
        } else {
            plain += c.toLower();
        }
    }
    if (plain.contains(QLatin1Char('y')) || plain.contains(QLatin1Char('d'))) return true;
    // "m" alone is a month; beside hours or seconds it is minutes.
    return plain.contains(QLatin1Char('m')) && !plain.contains(QLatin1Char('h')) && !plain.contains(QLatin1Char('s'));
}

QString serialDateText(double serial, bool system1904)
{
    // NaN, infinite and negative day numbers, and any past 2958465, give "".
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465) return QString();  // up to 9999-12-31
    const qint64 days = static_cast<qint64>(std::floor(serial));
    // In the 1904 system day 0 is 1904-01-01 and needs no correction.
    if (system1904) return QDate(1904, 1, 1).addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    // Day 0 of the 1900 system is no calendar day; the xls reader then shows the plain number.
    if (days == 0) return QString();
    // Before day 60 the count starts at 1899-12-31, so 1 is 1900-01-01; from 60 on it starts a day
    // earlier to pass over the missing 29 February, so 61 is 1900-03-01 and 60 lands on
    // 1900-02-28, like 59.
    const QDate base = days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    return base.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
}

QString numberText(double value)
{
    // 42.0 gives "42"; fractions and numbers of size 1e15 or more take the 'g' form, so 0.1 gives
    // "0.1" and 1e15 gives "1e+15".
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

bool SheetBuilder::add(int row, int column, QString text)
{
    // Once a refusal is set, every later cell is refused too.
    if (!error_.isEmpty()) return false;
    // The place is checked before the text, so even an empty cell at an impossible place refuses
    // the sheet.
    if (row < 0 || row >= MaxRows || column < 0 || column >= MaxColumns) {
        error_ = damaged();
        return false;
    }
    // Empty texts neither take room nor count towards MaxCells.
    if (text.isEmpty()) return true;
    // Each non-empty cell given counts, a repeated place included.
    if (++cells_ > MaxCells) {
        error_ = tooLarge();
        return false;
    }
    // Longer texts are cut to MaxCellText, not refused.
    if (text.size() > MaxCellText) text.truncate(MaxCellText);
    if (rows_.size() <= row) rows_.resize(row + 1);
    SheetRow &cells = rows_[row];
    // Appending is the quick path for cells given left to right; a cell out of order or at a
    // filled place goes through SheetRow::set, where the later text replaces the earlier.
    if (cells.cells.isEmpty() || cells.cells.constLast().first < column) cells.cells.append({column, text});
    else cells.set(column, text);
    return true;
}

Sheet SheetBuilder::finish()
{
    Sheet sheet;
    if (rows_.isEmpty()) return sheet;
    // Trailing empty headers are removed after trimming, so width counts the columns up to the
    // last real header.
    sheet.headers = rows_.first().texts();
    for (QString &h : sheet.headers) h = h.trimmed();
    while (!sheet.headers.isEmpty() && sheet.headers.constLast().isEmpty()) sheet.headers.removeLast();
    const int width = int(sheet.headers.size());
    // With the header row gone, row 0 is the first row beneath the headers.
    rows_.removeFirst();
    // Cells without a header can never be mapped: they are dropped, and
    // the blank rows after the last kept cell with them.
    for (SheetRow &row : rows_) {
        while (!row.cells.isEmpty() && row.cells.constLast().first >= width) row.cells.removeLast();
        row.cells.squeeze();
    }
    while (!rows_.isEmpty() && rows_.constLast().cells.isEmpty()) rows_.removeLast();
    sheet.rows = std::move(rows_);
    // Leaves the builder holding no rows after the move.
    rows_.clear();
    return sheet;
}

}  // namespace sheetread

SheetResult readSheet(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    // The suffix is compared without regard to case; anything else goes to the .xls reader, which
    // refuses a file without its signature as no workbook.
    if (suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0) return readCsv(path);
    if (suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0) return readXlsx(path);
    return readXls(path);
}

SheetResult readXlsx(const QString &path)
{
    return xlsx::readSheet(path, QFileInfo(path).completeBaseName());
}

QString decodeCsvBytes(const QByteArray &bytes)
{
    // With the UTF-8 mark the rest is taken as UTF-8 without a check for bad sequences.
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // Without the mark one bad sequence anywhere sends the whole text to GBK.
    if (!utf8.hasError()) return text;
    return gbkToText(bytes);
}

QVector<QStringList> parseCsv(const QString &text)
{
    QVector<QStringList> rows;
    QStringList cells;
    QString cell;
    bool quoted = false;
    bool any = false;  // the current row has begun
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Any character, even a lone comma, begins a row; a final line break therefore adds no
        // row, so "a,b\n" gives only {"a", "b"}.
        any = true;
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote is one quote; a lone quote ends quoting and what
                // follows joins the same cell.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            // A quote within an unquoted cell also starts quoting, so a"b,c" reads as the one cell
            // ab,c.
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            cells << cell;
            cell.clear();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // \r\n counts as one break and a lone \r or \n as one too; an empty line gives a row
            // with one empty cell.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
            cells << cell;
            rows << cells;
            cells.clear();
            cell.clear();
            any = false;
        } else {
            cell += c;
        }
    }
    // Keeps a last row that has no line break after it.
    if (any) {
        cells << cell;
        rows << cells;
    }
    return rows;
}

SheetResult readCsv(const QString &path)
{
    SheetResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("导入文件不能打开：") + file.errorString();
        return result;
    }
    // A member list of a hundred thousand rows is a few megabytes.
    if (file.size() > MaxCsvBytes) {
        result.error = sheetread::tooLarge();
        return result;
    }
    // The size check above bounds the whole file being read, decoded and split at once.
    return sheetOf(parseCsv(decodeCsvBytes(file.readAll())));
}

}  // namespace members
