#include "members/core/importsheet.h"
#include "members/core/xlsxreader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <freexl.h>
#include <iconv.h>

namespace members {

namespace {

const QString notReadable = QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！");

// Numbers as a person reads them: whole numbers without a point, others
// with up to fifteen significant digits.
QString numberText(double value)
{
    if (value == static_cast<double>(static_cast<qint64>(value)) && qAbs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

QString cellText(const FreeXL_CellValue &value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return numberText(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return value.value.text_value ? QString::fromUtf8(value.value.text_value) : QString();
    default:
        return QString();
    }
}

QString gbkToText(const QByteArray &bytes)
{
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) return QString::fromLatin1(bytes);
    QByteArray out(bytes.size() * 2 + 16, '\0');
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char *dst = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) break;
        // A byte GBK does not know is passed over rather than ending the text.
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    out.truncate(out.size() - static_cast<int>(outLeft));
    return QString::fromUtf8(out);
}

Sheet sheetOf(QVector<QStringList> rows)
{
    Sheet sheet;
    if (rows.isEmpty()) return sheet;
    sheet.headers = rows.takeFirst();
    for (QString &h : sheet.headers) h = h.trimmed();
    sheet.rows = std::move(rows);
    return sheet;
}

}  // namespace

QString Sheet::cell(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0) return QString();
    const QStringList &cells = rows.at(row);
    return column < cells.size() ? cells.at(column) : QString();
}

SheetResult readSheet(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0) return readCsv(path);
    if (suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0) return readXlsx(path);
    return readXls(path);
}

SheetResult readXls(const QString &path)
{
    SheetResult result;
    const void *handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        if (handle) freexl_close(handle);
        result.error = notReadable;
        return result;
    }
    const QString wanted = QFileInfo(path).completeBaseName();
    unsigned int count = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
    int found = -1;
    for (unsigned int i = 0; i < count && found < 0; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) == FREEXL_OK && name
            && QString::fromUtf8(name) == wanted)
            found = static_cast<int>(i);
    }
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (found < 0 || freexl_select_active_worksheet(handle, static_cast<unsigned short>(found)) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rowCount, &columnCount) != FREEXL_OK) {
        freexl_close(handle);
        result.error = notReadable;
        return result;
    }
    QVector<QStringList> rows;
    rows.reserve(static_cast<int>(rowCount));
    for (unsigned int r = 0; r < rowCount; ++r) {
        QStringList cells;
        cells.reserve(columnCount);
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue value;
            cells << (freexl_get_cell_value(handle, r, c, &value) == FREEXL_OK ? cellText(value) : QString());
        }
        rows << cells;
    }
    freexl_close(handle);
    result.sheet = sheetOf(std::move(rows));
    return result;
}

SheetResult readXlsx(const QString &path)
{
    SheetResult result;
    xlsx::SheetRows read = xlsx::readSheet(path, QFileInfo(path).completeBaseName());
    if (!read.found) {
        result.error = notReadable;
        return result;
    }
    result.sheet = sheetOf(std::move(read.rows));
    return result;
}

QString decodeCsvBytes(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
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
        any = true;
        if (quoted) {
            if (c == QLatin1Char('"')) {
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
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            cells << cell;
            cell.clear();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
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
    result.sheet = sheetOf(parseCsv(decodeCsvBytes(file.readAll())));
    return result;
}

}  // namespace members
