/*
 * Gives the tests a read-only view of exported spreadsheets. readXls walks every worksheet through
 * the freexl handle. readXlsxSheet runs unzip to pull the shared-string table and one sheet's XML,
 * then rebuilds rows from cell references. Both readers return numbers as double and text as
 * QString, with empty cells left as null QVariants. Failures are reported through Workbook.error
 * or an empty Sheet rather than thrown.
 */
#pragma once
// Reads spreadsheet files back for the tests: .xls through freexl, .xlsx by
// unzipping its XML parts.
#include <QProcess>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QXmlStreamReader>

#include <freexl.h>

using Sheet = QVector<QVector<QVariant>>;  // rows of cells; a null QVariant is an empty cell

// names and sheets are filled in step, one entry per worksheet. error can be set while sheets
// still hold every cell that did read.
struct Workbook {
    QString error;        // empty when read
    QVector<Sheet> sheets;
    QStringList names;
};

inline Workbook readXls(const QString &path)
{
    Workbook book;
    const void *handle = nullptr;
    int rc = freexl_open(path.toUtf8().constData(), &handle);
    if (rc != FREEXL_OK) {
        book.error = QStringLiteral("freexl_open failed: %1").arg(rc);
        return book;
    }
    unsigned int count = 0;
    // The return code is not checked here. If the call fails, count stays 0 and no sheets are
    // read.
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
    for (unsigned short s = 0; s < count; ++s) {
        const char *name = nullptr;
        freexl_get_worksheet_name(handle, s, &name);
        book.names.append(QString::fromUtf8(name));
        freexl_select_active_worksheet(handle, s);
        unsigned int rows = 0;
        unsigned short cols = 0;
        freexl_worksheet_dimensions(handle, &rows, &cols);
        // The sheet is sized up front, so cells of unhandled types stay null.
        Sheet sheet(rows, QVector<QVariant>(cols));
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
                    book.error = QStringLiteral("cell %1,%2 unreadable").arg(r).arg(c);
                    // A bad cell is left null. error keeps only the last such cell.
                    continue;
                }
                switch (v.type) {
                case FREEXL_CELL_INT: sheet[r][c] = double(v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: sheet[r][c] = v.value.double_value; break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                // Date and time cells come back as the text freexl gives for them.
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: sheet[r][c] = QString::fromUtf8(v.value.text_value); break;
                default: break;
                }
            }
        }
        book.sheets.append(sheet);
    }
    freexl_close(handle);
    return book;
}

inline QByteArray unzipPart(const QString &zip, const QString &part)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, part});
    // unzip -p writes the part to stdout. A missing part yields an empty array, and the XML loops
    // then read nothing; for example, a file without shared strings leaves shared empty.
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// "B12" -> row 11, column 1
inline void cellRef(const QString &ref, int &row, int &col)
{
    // Letters count in bijective base 26. "AA" gives 1*26+1 = 27, which the decrement makes column
    // 26.
    col = 0;
    int i = 0;
    while (i < ref.size() && ref[i].isLetter()) col = col * 26 + (ref[i++].unicode() - 'A' + 1);
    --col;
    row = ref.mid(i).toInt() - 1;
}

inline Sheet readXlsxSheet(const QString &path, int sheetNo = 1)
{
    QStringList shared;
    QXmlStreamReader ss(unzipPart(path, QStringLiteral("xl/sharedStrings.xml")));
    QString current;
    bool inSi = false;
    while (!ss.atEnd()) {
        ss.readNext();
        // An item can hold several t runs, and their texts are joined into one string.
        if (ss.isStartElement() && ss.name() == QLatin1String("si")) { inSi = true; current.clear(); }
        else if (ss.isStartElement() && ss.name() == QLatin1String("t") && inSi) current += ss.readElementText();
        else if (ss.isEndElement() && ss.name() == QLatin1String("si")) { inSi = false; shared.append(current); }
    }
    Sheet sheet;
    QXmlStreamReader xs(unzipPart(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheetNo)));
    int row = 0, col = 0;
    QString type;
    while (!xs.atEnd()) {
        xs.readNext();
        if (xs.isStartElement() && xs.name() == QLatin1String("c")) {
            cellRef(xs.attributes().value(QLatin1String("r")).toString(), row, col);
            // The r and t attributes are taken at each c element. A c with no v adds nothing, so
            // empty cells stay null.
            type = xs.attributes().value(QLatin1String("t")).toString();
        } else if (xs.isStartElement() && xs.name() == QLatin1String("v")) {
            const QString v = xs.readElementText();
            while (sheet.size() <= row) sheet.append(QVector<QVariant>());
            if (sheet[row].size() <= col) sheet[row].resize(col + 1);
            // A t of "s" means v indexes the shared strings; value() gives an empty string for an
            // index out of range. Any other type is read as a number.
            if (type == QLatin1String("s")) sheet[row][col] = shared.value(v.toInt());
            else sheet[row][col] = v.toDouble();
        }
    }
    return sheet;
}
