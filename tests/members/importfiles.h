#pragma once
// Workbooks put together part by part or record by record, the way other
// spreadsheet programs (or someone meaning harm) write them.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <zip.h>
#include <zlib.h>

namespace importfiles {

struct ZipPart {
    QString name;
    QByteArray data;
    // When set, the part is stored deflated as it is but says it inflates
    // to this many bytes.
    qint64 declaredSize = -1;
};

inline QByteArray rawDeflate(const QByteArray &data)
{
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&z, uLong(data.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.truncate(int(z.total_out));
    deflateEnd(&z);
    return out;
}

inline bool writeZip(const QString &path, const QList<ZipPart> &parts)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const ZipPart &part : parts) {
        const QByteArray name = part.name.toUtf8();
        if (part.declaredSize < 0) {
            ok = ok
                 && zipOpenNewFileInZip64(zip, name.constData(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                          Z_DEFAULT_COMPRESSION, 0) == ZIP_OK
                 && zipWriteInFileInZip(zip, part.data.constData(), unsigned(part.data.size())) == ZIP_OK
                 && zipCloseFileInZip(zip) == ZIP_OK;
        } else {
            const QByteArray packed = rawDeflate(part.data);
            const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(part.data.constData()), uInt(part.data.size()));
            ok = ok
                 && zipOpenNewFileInZip2_64(zip, name.constData(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                            Z_DEFAULT_COMPRESSION, 1, 0) == ZIP_OK
                 && zipWriteInFileInZip(zip, packed.constData(), unsigned(packed.size())) == ZIP_OK
                 && zipCloseFileInZipRaw64(zip, ZPOS64_T(part.declaredSize), crc) == ZIP_OK;
        }
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// The parts of a workbook with one sheet: its name, its sheetData rows
// ("<row r=..>...</row>"), and the shared strings and cell styles (the
// inside of <sst> and of <cellXfs>).
inline QList<ZipPart> xlsxParts(const QString &sheetName, const QByteArray &rows, const QByteArray &strings = {},
                                const QByteArray &cellXfs = "<xf numFmtId=\"0\"/>")
{
    const QByteArray workbook =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet name=\""
        + sheetName.toUtf8() + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    QList<ZipPart> parts = {{"xl/workbook.xml", workbook},
                            {"xl/_rels/workbook.xml.rels", rels},
                            {"xl/styles.xml", "<styleSheet><cellXfs>" + cellXfs + "</cellXfs></styleSheet>"},
                            {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"}};
    if (!strings.isEmpty()) parts << ZipPart{"xl/sharedStrings.xml", "<sst>" + strings + "</sst>"};
    return parts;
}

// An inline text cell of an .xlsx sheet.
inline QByteArray textCell(const char *ref, const QString &text)
{
    return QByteArray("<c r=\"") + ref + "\" t=\"inlineStr\"><is><t>" + text.toUtf8() + "</t></is></c>";
}

// The BIFF8 records of a Workbook stream: {type, offset of the body}.
inline QList<QPair<int, int>> biffRecords(const QByteArray &stream)
{
    QList<QPair<int, int>> out;
    for (int at = 0; at + 4 <= stream.size();) {
        const int type = qFromLittleEndian<quint16>(stream.constData() + at);
        const int size = qFromLittleEndian<quint16>(stream.constData() + at + 2);
        out << qMakePair(type, at + 4);
        at += 4 + size;
    }
    return out;
}

}  // namespace importfiles
