/*
 * Writes a table (`SheetData`) to a spreadsheet file in one of two formats. For .xls,
 * `workbookStream` builds a BIFF8 workbook stream and `compoundFile` wraps it in the sectors of a
 * compound file. For .xlsx, `writeXlsx` hands each cell to libxlsxwriter. Both paths share the
 * same steps: `sheetRanges` cuts the rows into sheets that each repeat the captions, `sheetName`
 * names each sheet, and `classify` decides whether a value becomes a number, a text or no cell at
 * all. Each writer returns an empty string on success, else an error text.
 */
#include "ui/xlswriter.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSaveFile>
#include <QtEndian>

#include <xlsxwriter.h>

#include <cmath>
#include <cstring>

namespace ui {
namespace {

// ---------------------------------------------------------------- cells

enum class CellKind { Empty, Number, Text };

// Excel keeps at most this many characters in a cell.
constexpr int MaxCellText = 32767;

// Fills `number` or `text` and says which one to write. Null or invalid values give no cell, and
// so do NaN and infinite doubles, so those leave blanks. Integers of any width become doubles.
// Bools become the texts "True" and "False" rather than numbers.
CellKind classify(const QVariant &value, double &number, QString &text)
{
    if (!value.isValid() || value.isNull()) return CellKind::Empty;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        number = value.toDouble();
        if (!std::isfinite(number)) return CellKind::Empty;
        return CellKind::Number;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        number = value.toDouble();
        return CellKind::Number;
    case QMetaType::Bool:
        text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return CellKind::Text;
    case QMetaType::QDate:
        text = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        break;
    case QMetaType::QDateTime:
        text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        break;
    default:
        text = value.toString();
        break;
    }
    // Dates, date-times and every other type fall through to here; a value whose text is empty,
    // such as an empty string, writes no cell.
    if (text.isEmpty()) return CellKind::Empty;
    // A 40000-character text keeps its first 32767 characters.
    if (text.size() > MaxCellText) text.truncate(MaxCellText);
    return CellKind::Text;
}

// A table cut into sheets of at most `capacity` rows, header included.
QVector<QPair<int, int>> sheetRanges(int rowCount, int capacity)
{
    // One row of each sheet is the caption row. With capacity 65536 and 70000 rows, the ranges are
    // (0, 65535) and (65535, 4465). The do-while yields (0, 0) for no rows, so a workbook always
    // has at least one sheet with its captions.
    const int perSheet = capacity - 1;
    QVector<QPair<int, int>> ranges;
    int first = 0;
    do {
        const int count = qMin(perSheet, rowCount - first);
        ranges.append({first, count});
        first += count;
    } while (first < rowCount);
    return ranges;
}

// The fallback name when a table names no sheet: index 0 gives "Sheet1".
QString sheetName(int index) { return QStringLiteral("Sheet%1").arg(index + 1); }
// The table's own sheet name when it has one ("名单", then "名单2", ...).
QString sheetName(const ui::SheetData &data, int index)
{
    if (data.sheetName.isEmpty()) return sheetName(index);
    return index == 0 ? data.sheetName : data.sheetName + QString::number(index + 1);
}

// ---------------------------------------------------------------- bytes

class Bytes {
public:
    // The bytes written so far; every helper below appends in little-endian order, as BIFF8 and
    // the compound file both need.
    QByteArray data;
    void u8(quint8 v) { data.append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
    }
    // Copies the double's IEEE bits through memcpy into an integer, so that they can be
    // byte-swapped like any integer.
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian(bits, b);
        data.append(b, 8);
    }
    void zeros(int n) { data.append(QByteArray(n, '\0')); }
    int size() const { return int(data.size()); }
};

// Overwrites four bytes in place at offset `at`, which must already exist; used to fill in sheet
// offsets once they are known.
void putU32(QByteArray &data, int at, quint32 v) { qToLittleEndian(v, data.data() + at); }

// True when every UTF-16 unit fits one byte; such text is stored "compressed", one byte per
// character, under flag 0.
bool fitsLatin1(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() > 0xFF) return false;
    return true;
}

// Writes `count` characters starting at `from`, so that SstWriter can split one string over
// several records.
void appendChars(Bytes &out, const QString &s, int from, int count, bool compressed)
{
    for (int i = from; i < from + count; ++i) {
        if (compressed)
            out.u8(quint8(s.at(i).unicode()));
        else
            out.u16(s.at(i).unicode());
    }
}

// A string with a one-byte length (font and sheet names).
void shortString(Bytes &out, const QString &s)
{
    // The length is a single byte, so names are cut to 255 characters before the compressed flag
    // is chosen for what remains.
    const QString text = s.left(255);
    const bool compressed = fitsLatin1(text);
    out.u8(quint8(text.size()));
    out.u8(compressed ? 0x00 : 0x01);
    appendChars(out, text, 0, int(text.size()), compressed);
}

// ---------------------------------------------------------------- BIFF8 records

enum : quint16 {
    RecBof = 0x0809,
    RecEof = 0x000A,
    RecCodepage = 0x0042,
    RecDateMode = 0x0022,
    RecWindow1 = 0x003D,
    RecFont = 0x0031,
    RecXf = 0x00E0,
    RecStyle = 0x0293,
    RecBoundSheet = 0x0085,
    RecSst = 0x00FC,
    RecContinue = 0x003C,
    RecExtSst = 0x00FF,
    RecColInfo = 0x007D,
    RecDimensions = 0x0200,
    RecWindow2 = 0x023E,
    RecLabelSst = 0x00FD,
    RecNumber = 0x0203,
};

// The largest body of one record; longer data goes on in CONTINUE records.
constexpr int MaxRecordBody = 8224;

// The body length is written as 16 bits, so each body here is expected to stay within
// MaxRecordBody; SstWriter is the one writer in this file that splits its data.
void record(Bytes &out, quint16 type, const Bytes &body)
{
    out.u16(type);
    out.u16(quint16(body.size()));
    out.data.append(body.data);
}

void bof(Bytes &out, quint16 kind)
{
    Bytes b;
    b.u16(0x0600);  // BIFF8
    b.u16(kind);    // 0x0005 workbook globals, 0x0010 worksheet
    b.u16(0x0DBB);  // build
    b.u16(0x07CC);  // year
    b.u32(0);       // file history
    b.u32(0x00000006);  // lowest version that can read the file
    record(out, RecBof, b);
}

void eof(Bytes &out) { record(out, RecEof, Bytes()); }

void font(Bytes &out, bool bold)
{
    Bytes b;
    b.u16(200);      // 10 points, in twentieths
    b.u16(0);        // no italic, strike-out...
    b.u16(0x7FFF);   // automatic colour
    b.u16(bold ? 700 : 400);
    b.u16(0);        // no super/subscript
    b.u8(0);         // no underline
    b.u8(0);         // family
    b.u8(134);       // GB2312 character set
    b.u8(0);
    shortString(b, QStringLiteral("宋体"));
    record(out, RecFont, b);
}

// `style` selects a style XF or a cell XF whose parent is XF 0; `fontIndex` and `formatIndex`
// point at a FONT record and a number format.
void xf(Bytes &out, quint16 fontIndex, quint16 formatIndex, bool style, quint8 usedAttributes)
{
    Bytes b;
    b.u16(fontIndex);
    b.u16(formatIndex);
    b.u16(style ? 0xFFF5 : 0x0001);  // locked; style XFs have no parent
    b.u8(0x20);                      // bottom aligned
    b.u8(0);                         // no rotation
    b.u8(0);                         // no indent
    b.u8(usedAttributes);
    b.u32(0);                        // no borders
    b.u32(0);
    b.u16(0x20C0);                   // default pattern colours
    record(out, RecXf, b);
}

// Cell formats written after the fifteen style formats.
constexpr quint16 XfCell = 15;
// These indexes hold only while workbookStream writes the XF records in this order: fifteen style
// XFs, then the cell, money, header and text XFs.
constexpr quint16 XfMoney = 16;
constexpr quint16 XfHeader = 17;
constexpr quint16 XfText = 18;

// Font indexes skip 4: the fifth FONT record is font 5.
constexpr quint16 FontBold = 5;
// Built-in number format "#,##0.00".
constexpr quint16 FormatMoney = 4;
// Built-in number format "@" (text).
constexpr quint16 FormatText = 49;

// The shared string table: SST, then CONTINUE records when it outgrows one
// record. A string's length and flag never split; its characters may, and
// then the CONTINUE record starts with the flag byte of the remainder.
class SstWriter {
public:
    // The SST body opens with how many times strings are used (`total`) and how many distinct
    // strings follow (`unique`). `streamPos` is where the SST record's header will start in the
    // workbook stream; it is needed for the absolute offsets in EXTSST.
    SstWriter(int total, int unique, int bucketSize, int streamPos)
        : bucketSize_(bucketSize), streamPos_(streamPos)
    {
        current_.u32(quint32(total));
        current_.u32(quint32(unique));
    }

    void add(const QString &s, int index)
    {
        const bool compressed = fitsLatin1(s);
        const int charSize = compressed ? 1 : 2;
        const int n = int(s.size());
        // The 2-byte length, the flag byte and at least one character must fit in the current
        // record, else a new one is started. An empty string needs only 3 bytes.
        if (room() < 3 + (n > 0 ? charSize : 0)) flush();
        // Every `bucketSize`-th string is noted for EXTSST with two values: its absolute position
        // (stream start, plus the records already flushed, plus this record's 4-byte header, plus
        // the body so far) and its offset inside the record.
        if (index % bucketSize_ == 0)
            buckets_.append({quint32(streamPos_ + out_.size() + 4 + current_.size()),
                             quint16(4 + current_.size())});
        current_.u16(quint16(n));
        current_.u8(compressed ? 0x00 : 0x01);
        int done = 0;
        // Characters fill whatever room is left. With room 8000 and a 5000-character non-Latin-1
        // string, 4000 characters go here; then `fit` is 0, the record is flushed, and a CONTINUE
        // record gets the flag byte and the last 1000.
        while (done < n) {
            const int fit = room() / charSize;
            if (fit == 0) {
                flush();
                current_.u8(compressed ? 0x00 : 0x01);
                continue;
            }
            const int take = qMin(fit, n - done);
            appendChars(current_, s, done, take, compressed);
            done += take;
        }
    }

    // SST and its CONTINUE records, then EXTSST.
    QByteArray finish()
    {
        // Writes the last SST or CONTINUE body, even a short one, before EXTSST follows it.
        flush();
        Bytes ext;
        ext.u16(quint16(bucketSize_));
        for (const auto &b : buckets_) {
            ext.u32(b.first);
            ext.u16(b.second);
            ext.u16(0);
        }
        record(out_, RecExtSst, ext);
        return out_.data;
    }

private:
    // The bytes still free in the record body being built.
    int room() const { return MaxRecordBody - current_.size(); }
    void flush()
    {
        // Only the first record written is SST; every later flush writes a CONTINUE record.
        record(out_, type_, current_);
        current_ = Bytes();
        type_ = RecContinue;
    }

    int bucketSize_;
    int streamPos_;
    quint16 type_ = RecSst;
    Bytes current_;
    Bytes out_;
    QVector<QPair<quint32, quint16>> buckets_;
};

}  // namespace

namespace xls {

QByteArray workbookStream(const SheetData &data)
{
    const int columns = int(data.captions.size());
    // BIFF8 row numbers are 16 bits, so a sheet holds 65536 rows: the caption row plus 65535 data
    // rows.
    const QVector<QPair<int, int>> ranges = sheetRanges(int(data.rows.size()), 65536);

    // Every text goes to the shared string table once.
    QHash<QString, int> stringIndex;
    QStringList strings;
    int stringCount = 0;
    // Counts every use, which gives the SST's total, but stores each distinct text once; a
    // repeated text returns the index of its first occurrence.
    auto intern = [&](const QString &s) {
        ++stringCount;
        auto it = stringIndex.constFind(s);
        if (it != stringIndex.constEnd()) return *it;
        const int index = int(strings.size());
        stringIndex.insert(s, index);
        strings.append(s);
        return index;
    };

    // Sheets first (they only need string indexes), globals after.
    QVector<QByteArray> sheets;
    // Sheets are built before the globals because the shared string table must hold every text the
    // sheets use. The sheets' byte offsets are only known once the globals are complete.
    for (int sheet = 0; sheet < ranges.size(); ++sheet) {
        const int first = ranges[sheet].first;
        const int count = ranges[sheet].second;
        Bytes out;
        bof(out, 0x0010);
        for (int c = 0; c < columns; ++c) {
            // A COLINFO record is written only for columns with a width or a text format. A width
            // of 20 becomes 20 × 256 = 5120; a text column with no width gets 9. Widths above 255
            // are capped at 255.
            const int width = c < data.widths.size() ? data.widths[c] : 0;
            const bool text = data.textColumns.contains(c);
            if (width <= 0 && !text) continue;
            Bytes b;
            b.u16(quint16(c));
            b.u16(quint16(c));
            b.u16(quint16(qMin(width > 0 ? width : 9, 255) * 256));
            b.u16(text ? XfText : XfCell);
            b.u16(0);
            b.u16(0);
            record(out, RecColInfo, b);
        }
        Bytes dim;
        dim.u32(0);
        // Holds the caption row plus `count` data rows, or no rows when the table has no columns.
        dim.u32(columns > 0 ? quint32(count + 1) : 0);
        dim.u16(0);
        dim.u16(quint16(columns));
        dim.u16(0);
        record(out, RecDimensions, dim);

        auto textCell = [&](int row, int col, quint16 format, const QString &text) {
            Bytes b;
            b.u16(quint16(row));
            b.u16(quint16(col));
            b.u16(format);
            b.u32(quint32(intern(text)));
            record(out, RecLabelSst, b);
        };
        for (int c = 0; c < columns; ++c) {
            // An empty caption leaves its header cell blank.
            QString caption = data.captions[c].left(MaxCellText);
            if (!caption.isEmpty()) textCell(0, c, XfHeader, caption);
        }
        for (int r = 0; r < count; ++r) {
            const QVector<QVariant> &row = data.rows[first + r];
            // A short row leaves its trailing cells blank, and values beyond the captions are not
            // written.
            for (int c = 0; c < columns && c < row.size(); ++c) {
                double number = 0;
                QString text;
                switch (classify(row[c], number, text)) {
                case CellKind::Empty:
                    break;
                case CellKind::Text:
                    textCell(r + 1, c, XfCell, text);
                    break;
                case CellKind::Number: {
                    Bytes b;
                    b.u16(quint16(r + 1));
                    b.u16(quint16(c));
                    // Numbers in money columns use "#,##0.00"; all other numbers use the plain
                    // cell format.
                    b.u16(data.moneyColumns.contains(c) ? XfMoney : XfCell);
                    b.f64(number);
                    record(out, RecNumber, b);
                    break;
                }
                }
            }
        }
        Bytes win;
        win.u16(sheet == 0 ? 0x06B6 : 0x02B6);  // grid lines, headers; first sheet selected
        win.u16(0);
        win.u16(0);
        win.u32(64);  // header colour
        win.u16(0);
        win.u16(0);
        win.u32(0);
        record(out, RecWindow2, win);
        eof(out);
        sheets.append(out.data);
    }

    Bytes g;
    bof(g, 0x0005);
    {
        Bytes b;
        b.u16(1200);  // texts are UTF-16
        record(g, RecCodepage, b);
    }
    {
        Bytes b;
        b.u16(0);
        b.u16(0);
        b.u16(0x4000);
        b.u16(0x2000);
        b.u16(0x0038);
        b.u16(0);
        b.u16(0);
        b.u16(1);
        b.u16(0x0258);
        record(g, RecWindow1, b);
    }
    {
        Bytes b;
        b.u16(0);  // dates count from 1900
        record(g, RecDateMode, b);
    }
    // Four regular fonts come first, so the bold font lands on index 5 once index 4 is skipped;
    // FontBold depends on this order.
    for (int i = 0; i < 4; ++i) font(g, false);
    font(g, true);
    // Fifteen style XFs; the first has no attribute flags, and the other fourteen share one set.
    for (int i = 0; i < 15; ++i) xf(g, 0, 0, true, i == 0 ? 0x00 : 0xF4);
    xf(g, 0, 0, false, 0x00);
    xf(g, 0, FormatMoney, false, 0x04);
    xf(g, FontBold, 0, false, 0x08);
    xf(g, 0, FormatText, false, 0x04);
    {
        Bytes b;
        b.u16(0x8000);  // built-in style on XF 0
        b.u8(0);        // "Normal"
        b.u8(0xFF);
        record(g, RecStyle, b);
    }
    QVector<int> sheetOffsetAt;
    for (int sheet = 0; sheet < sheets.size(); ++sheet) {
        Bytes b;
        // Points at the offset field, just past the 4-byte record header; it is patched at the
        // end, once each sheet's position is known.
        sheetOffsetAt.append(g.size() + 4);
        b.u32(0);  // filled in below
        b.u8(0);   // visible
        b.u8(0);   // worksheet
        shortString(b, sheetName(data, sheet));
        record(g, RecBoundSheet, b);
    }
    const int unique = int(strings.size());
    // At least 8 strings per bucket, growing so that there are about 128 buckets at most: 2000
    // unique strings give (2000 + 127) / 128 = 16.
    const int bucketSize = qMax(8, (unique + 127) / 128);
    // The SST starts where the globals end so far, so its bucket offsets are absolute positions in
    // the stream.
    SstWriter sst(stringCount, unique, bucketSize, g.size());
    for (int i = 0; i < unique; ++i) sst.add(strings[i], i);
    g.data.append(sst.finish());
    eof(g);

    QByteArray stream = g.data;
    for (int sheet = 0; sheet < sheets.size(); ++sheet) {
        // The stream's size before a sheet is appended is where that sheet's BOF record will sit.
        putU32(stream, sheetOffsetAt[sheet], quint32(stream.size()));
        stream.append(sheets[sheet]);
    }
    return stream;
}

// ---------------------------------------------------------------- container

namespace {

constexpr quint32 FreeSect = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSect = 0xFFFFFFFD;
constexpr quint32 DifSect = 0xFFFFFFFC;
constexpr quint32 NoStream = 0xFFFFFFFF;
constexpr int SectorSize = 512;
// A 512-byte sector holds 128 four-byte sector numbers.
constexpr int PerSector = SectorSize / 4;
// The header itself lists the first 109 FAT sectors.
constexpr int HeaderDifat = 109;
// Streams shorter than this would live in the mini stream; the workbook is
// padded up to it instead.
constexpr int MiniCutoff = 4096;

// Writes one 128-byte directory entry. The UTF-16 name is padded to 64 bytes, and its recorded
// length counts the terminator in bytes; an empty name gets length 0 and type 0, which marks an
// unused slot. No entry has siblings, and `child` links the root to entry 1.
void dirEntry(Bytes &out, const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    const int at = out.size();
    for (QChar c : name) out.u16(c.unicode());
    out.zeros(64 - (out.size() - at));
    out.u16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
    out.u8(type);
    out.u8(type == 0 ? 0 : 1);  // black
    out.u32(NoStream);          // left
    out.u32(NoStream);          // right
    out.u32(child);
    out.zeros(16);              // class id
    out.u32(0);                 // state
    out.zeros(16);              // times
    out.u32(start);
    out.u32(size);
    out.u32(0);
}

}  // namespace

// Sector 0 starts right after the 512-byte header. The stream sectors come first, then one
// directory sector, then the FAT sectors, then any DIFAT sectors.
QByteArray compoundFile(const QByteArray &workbook)
{
    QByteArray stream = workbook;
    // A 1000-byte workbook is padded to 4096 bytes, so that it lives in ordinary sectors and no
    // mini FAT is needed.
    if (stream.size() < MiniCutoff) stream.append(QByteArray(MiniCutoff - stream.size(), '\0'));
    const int streamSectors = int((stream.size() + SectorSize - 1) / SectorSize);

    // The FAT covers every sector, its own ones included; past 109 FAT
    // sectors their numbers go on in DIFAT sectors.
    int fatSectors = 0, difatSectors = 0;
    // FAT sectors must also count themselves, so the counts are repeated until they settle. For a
    // 4096-byte stream: 8 stream sectors plus the directory give 9, needing 1 FAT sector; then 10
    // still need 1, and the loop stops.
    for (;;) {
        const int total = streamSectors + 1 + fatSectors + difatSectors;
        const int needFat = (total + PerSector - 1) / PerSector;
        // Each DIFAT sector holds 127 FAT sector numbers plus a link to the next DIFAT sector.
        const int needDifat = needFat > HeaderDifat ? (needFat - HeaderDifat + PerSector - 2) / (PerSector - 1) : 0;
        if (needFat == fatSectors && needDifat == difatSectors) break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const quint32 dirSector = quint32(streamSectors);
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + quint32(fatSectors);

    QVector<quint32> fat(fatSectors * PerSector, FreeSect);
    // The workbook is one chain through consecutive sectors, ending at its last sector.
    for (int i = 0; i < streamSectors; ++i) fat[i] = i + 1 < streamSectors ? quint32(i + 1) : EndOfChain;
    // The four 128-byte entries fill exactly one directory sector, so its chain ends at once.
    fat[dirSector] = EndOfChain;
    for (int i = 0; i < fatSectors; ++i) fat[firstFat + i] = FatSect;
    for (int i = 0; i < difatSectors; ++i) fat[firstDifat + i] = DifSect;

    Bytes out;
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    out.data.append(reinterpret_cast<const char *>(signature), 8);
    out.zeros(16);
    out.u16(0x003E);
    out.u16(0x0003);
    out.u16(0xFFFE);
    out.u16(9);   // 512-byte sectors
    out.u16(6);   // 64-byte mini sectors
    out.zeros(6);
    out.u32(0);   // directory sectors (not counted in version 3)
    out.u32(quint32(fatSectors));
    out.u32(dirSector);
    out.u32(0);
    out.u32(MiniCutoff);
    out.u32(EndOfChain);  // no mini FAT
    out.u32(0);
    out.u32(difatSectors > 0 ? firstDifat : EndOfChain);
    out.u32(quint32(difatSectors));
    // The first 109 FAT sector numbers; unused slots are marked free.
    for (int i = 0; i < HeaderDifat; ++i) out.u32(i < fatSectors ? firstFat + quint32(i) : FreeSect);

    out.data.append(stream);
    // Pads the last stream sector to a full 512 bytes, so the directory starts on a sector
    // boundary.
    out.zeros(streamSectors * SectorSize - int(stream.size()));

    // The root holds no mini stream, hence EndOfChain and size 0.
    dirEntry(out, QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    dirEntry(out, QStringLiteral("Workbook"), 2, NoStream, 0, quint32(stream.size()));
    dirEntry(out, QString(), 0, NoStream, 0, 0);
    dirEntry(out, QString(), 0, NoStream, 0, 0);

    // `fat` was sized in whole sectors, so the FAT ends on a sector boundary with free entries
    // after the used ones.
    for (quint32 entry : fat) out.u32(entry);

    // DIFAT sectors carry on from the 110th FAT sector; the last slot of each links to the next
    // DIFAT sector or ends the chain.
    int next = HeaderDifat;
    for (int i = 0; i < difatSectors; ++i) {
        for (int k = 0; k < PerSector - 1; ++k, ++next)
            out.u32(next < fatSectors ? firstFat + quint32(next) : FreeSect);
        out.u32(i + 1 < difatSectors ? firstDifat + quint32(i + 1) : EndOfChain);
    }
    return out.data;
}

}  // namespace xls

// BIFF8 keeps column numbers in one byte, hence the 256-column limit. QSaveFile writes beside the
// target and replaces it only on commit, so a failed write leaves any existing file as it was.
QString writeXls(const QString &path, const SheetData &data)
{
    if (data.captions.size() > 256) return QStringLiteral("Excel 97-2003 文件最多只能有256列。");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    const QByteArray bytes = xls::compoundFile(xls::workbookStream(data));
    // A short write counts as a failure; the partial file is dropped.
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit()) return file.errorString();
    return QString();
}

QString writeXlsx(const QString &path, const SheetData &data)
{
    if (data.captions.size() > 16384) return QStringLiteral("文件最多只能有16384列。");
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    if (!book) return QStringLiteral("无法创建文件：") + path;

    lxw_format *header = workbook_add_format(book);
    format_set_bold(header);
    lxw_format *money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    lxw_format *textFormat = workbook_add_format(book);
    format_set_num_format(textFormat, "@");

    const int columns = int(data.captions.size());
    lxw_error error = LXW_NO_ERROR;
    // Keeps the first error only; later calls still run, so the workbook is still closed and
    // freed.
    auto check = [&error](lxw_error e) {
        if (error == LXW_NO_ERROR) error = e;
    };
    // Each sheet holds LXW_ROW_MAX rows, the caption row included.
    const QVector<QPair<int, int>> ranges = sheetRanges(int(data.rows.size()), LXW_ROW_MAX);
    for (int sheet = 0; sheet < ranges.size(); ++sheet) {
        lxw_worksheet *ws = workbook_add_worksheet(book, sheetName(data, sheet).toUtf8().constData());
        if (!ws) {
            check(LXW_ERROR_MEMORY_MALLOC_FAILED);
            break;
        }
        for (int c = 0; c < columns; ++c) {
            const int width = c < data.widths.size() ? data.widths[c] : 0;
            const bool text = data.textColumns.contains(c);
            // A text column without a width gets the library's default width and the "@" format.
            if (width > 0 || text)
                check(worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), width > 0 ? width : LXW_DEF_COL_WIDTH,
                                           text ? textFormat : nullptr));
        }
        for (int c = 0; c < columns; ++c) {
            const QString caption = data.captions[c].left(MaxCellText);
            if (!caption.isEmpty())
                check(worksheet_write_string(ws, 0, lxw_col_t(c), caption.toUtf8().constData(), header));
        }
        const int first = ranges[sheet].first;
        for (int r = 0; r < ranges[sheet].second; ++r) {
            const QVector<QVariant> &row = data.rows[first + r];
            for (int c = 0; c < columns && c < row.size(); ++c) {
                double number = 0;
                QString text;
                switch (classify(row[c], number, text)) {
                case CellKind::Empty:
                    break;
                case CellKind::Text:
                    check(worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), text.toUtf8().constData(), nullptr));
                    break;
                case CellKind::Number:
                    check(worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), number,
                                                 data.moneyColumns.contains(c) ? money : nullptr));
                    break;
                }
            }
        }
    }
    // Closing writes the file and frees `book`, so it is called even after an error; its own error
    // is reported only when nothing failed before it.
    const lxw_error closed = workbook_close(book);
    if (error == LXW_NO_ERROR) error = closed;
    if (error != LXW_NO_ERROR) return QString::fromUtf8(lxw_strerror(error));
    return QString();
}

}  // namespace ui
