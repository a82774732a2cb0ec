#include "members/core/xlsxreader.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <cmath>
#include <unzip.h>

namespace members::xlsx {

namespace {

// The parts of the archive, read whole; a missing part reads as nothing.
class Archive {
public:
    explicit Archive(const QString &path) : zip_(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Archive()
    {
        if (zip_) unzClose(zip_);
    }
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    bool isOpen() const { return zip_ != nullptr; }

    QByteArray part(const QString &name, bool *found = nullptr)
    {
        if (found) *found = false;
        if (!zip_ || unzLocateFile(zip_, name.toUtf8().constData(), 2) != UNZ_OK) return QByteArray();
        if (unzOpenCurrentFile(zip_) != UNZ_OK) return QByteArray();
        QByteArray bytes;
        char buffer[65536];
        int read = 0;
        while ((read = unzReadCurrentFile(zip_, buffer, sizeof buffer)) > 0) bytes.append(buffer, read);
        const bool whole = read == 0 && unzCloseCurrentFile(zip_) == UNZ_OK;
        if (found) *found = whole;
        return whole ? bytes : QByteArray();
    }

private:
    unzFile zip_;
};

// The text of the element the reader stands on, with the texts of its
// runs joined; phonetic guides (rPh) are left out.
QString elementText(QXmlStreamReader &xml)
{
    QString text;
    const QStringView end = xml.name();
    const QString endName = end.toString();
    int skipDepth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && (skipDepth > 0 || xml.name() == QLatin1String("rPh"))) {
            ++skipDepth;
        } else if (xml.isEndElement()) {
            if (skipDepth > 0) {
                --skipDepth;
            } else if (xml.name() == endName) {
                break;
            }
        } else if (xml.isCharacters() && skipDepth == 0) {
            text += xml.text();
        }
    }
    return text;
}

QString attribute(const QXmlStreamReader &xml, const char *name)
{
    for (const QXmlStreamAttribute &a : xml.attributes())
        if (a.name() == QLatin1String(name)) return a.value().toString();
    return QString();
}

QStringList sharedStrings(const QByteArray &bytes)
{
    QStringList strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) strings << elementText(xml);
    }
    return strings;
}

// For each cell style (its index), whether it shows its number as a date.
QVector<bool> dateStyles(const QByteArray &bytes)
{
    QHash<int, QString> codes;
    QVector<bool> styles;
    QXmlStreamReader xml(bytes);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("numFmt")) {
                codes.insert(attribute(xml, "numFmtId").toInt(), attribute(xml, "formatCode"));
            } else if (xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                const int id = attribute(xml, "numFmtId").toInt();
                styles << isDateFormat(id, codes.value(id));
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return styles;
}

QString numberText(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

// A day number of the workbook as a date. Day numbers of the 1900 system
// count the 29th of February 1900 that never was.
QString dateText(double serial, bool system1904)
{
    const qint64 days = static_cast<qint64>(std::floor(serial));
    if (system1904) return QDate(1904, 1, 1).addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    const QDate base = days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    return base.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
}

// "C12" -> column 2 (from 0) and row 11 (from 0); -1 for a part missing.
void cellPlace(const QString &ref, int &column, int &row)
{
    int c = 0;
    int i = 0;
    for (; i < ref.size() && ref.at(i).isLetter(); ++i) c = c * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
    column = i > 0 ? c - 1 : -1;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    row = ok && r > 0 ? r - 1 : -1;
}

// The part named by the workbook's relation: targets are relative to xl/
// unless they start at the archive's root.
QString partPath(const QString &target)
{
    if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
    return QStringLiteral("xl/") + target;
}

}  // namespace

bool isDateFormat(int id, const QString &code)
{
    if (id >= 14 && id <= 22) return true;
    if (id < 164 || code.isEmpty()) return false;
    // Quoted text, escaped characters and bracketed parts ([Red], [$-804])
    // do not count.
    QString plain;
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
            ++i;
        } else {
            plain += c.toLower();
        }
    }
    if (plain.contains(QLatin1Char('y')) || plain.contains(QLatin1Char('d'))) return true;
    // "m" alone is a month; beside hours or seconds it is minutes.
    return plain.contains(QLatin1Char('m')) && !plain.contains(QLatin1Char('h')) && !plain.contains(QLatin1Char('s'));
}

SheetRows readSheet(const QString &path, const QString &sheetName)
{
    SheetRows result;
    Archive archive(path);
    if (!archive.isOpen()) return result;

    bool found = false;
    const QByteArray workbook = archive.part(QStringLiteral("xl/workbook.xml"), &found);
    if (!found) return result;
    QString relation;
    bool system1904 = false;
    {
        QXmlStreamReader xml(workbook);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) continue;
            if (xml.name() == QLatin1String("workbookPr")) {
                const QString value = attribute(xml, "date1904");
                system1904 = value == QLatin1String("1") || value == QLatin1String("true");
            } else if (xml.name() == QLatin1String("sheet") && attribute(xml, "name") == sheetName) {
                relation = attribute(xml, "id");
                break;
            }
        }
    }
    if (relation.isEmpty()) return result;

    QString sheetPart;
    {
        QXmlStreamReader xml(archive.part(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")
                && attribute(xml, "Id") == relation) {
                sheetPart = partPath(attribute(xml, "Target"));
                break;
            }
        }
    }
    if (sheetPart.isEmpty()) return result;
    const QByteArray sheet = archive.part(sheetPart, &found);
    if (!found) return result;

    const QStringList strings = sharedStrings(archive.part(QStringLiteral("xl/sharedStrings.xml")));
    const QVector<bool> dates = dateStyles(archive.part(QStringLiteral("xl/styles.xml")));

    QXmlStreamReader xml(sheet);
    int row = -1;
    int column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = attribute(xml, "r").toInt(&ok);
            row = ok && r > 0 ? r - 1 : row + 1;
            column = -1;
        } else if (xml.name() == QLatin1String("c") && row >= 0) {
            int refColumn = -1;
            int refRow = -1;
            cellPlace(attribute(xml, "r"), refColumn, refRow);
            column = refColumn >= 0 ? refColumn : column + 1;
            const QString type = attribute(xml, "t");
            const int style = attribute(xml, "s").toInt();
            QString value;
            bool inlineText = false;
            // The cell's value: <v> or, for an inline string, <is>.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("c")) break;
                if (!xml.isStartElement()) continue;
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                } else if (xml.name() == QLatin1String("is")) {
                    value = elementText(xml);
                    inlineText = true;
                }
            }
            QString text;
            if (type == QLatin1String("s")) {
                text = strings.value(value.toInt());
            } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str") || inlineText) {
                text = value;
            } else if (type == QLatin1String("b")) {
                text = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == QLatin1String("d")) {
                text = value.left(10);
            } else if (type == QLatin1String("e")) {
                text = value;
            } else if (!value.isEmpty()) {
                bool ok = false;
                const double number = value.toDouble(&ok);
                if (!ok) text = value;
                else if (style >= 0 && style < dates.size() && dates.at(style)) text = dateText(number, system1904);
                else text = numberText(number);
            }
            if (text.isEmpty()) continue;
            while (result.rows.size() <= row) result.rows << QStringList();
            QStringList &cells = result.rows[row];
            while (cells.size() <= column) cells << QString();
            cells[column] = text;
        }
    }
    if (xml.hasError()) return SheetRows();
    result.found = true;
    return result;
}

}  // namespace members::xlsx
