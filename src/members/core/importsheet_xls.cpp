// Reading one sheet of an Excel 97-2003 workbook: the Workbook stream of a
// compound document, in BIFF8 records. Only the records a member list needs
// are read: the sheet list, the shared strings, the cell formats (to know
// which numbers are dates) and the cells of the chosen sheet, kept sparse.

#include "members/core/importsheet.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

#include <cstring>

namespace members {

namespace {

using namespace members::sheetread;

// The largest workbook file read: Excel 97-2003 sheets end at 65,536 rows
// and 256 columns, and a member list fills a few megabytes of it.
constexpr qint64 MaxXlsBytes = 64LL * 1024 * 1024;

// Thrown inside the reader with the refusal the operator sees.
struct Refusal {
    // The text the operator sees: one of the sheetread refusals or noSuchSheet's.
    QString message;
};

// Every check of the reader leaves through this throw; readXls catches it, so a refused file never
// yields a partial sheet.
[[noreturn]] void refuse(const QString &message)
{
    throw Refusal{message};
}

// A read reaching outside the bytes refuses the file as damaged instead of reading past them.
quint16 u16At(const QByteArray &bytes, qint64 at)
{
    if (at < 0 || at + 2 > bytes.size()) refuse(damaged());
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32At(const QByteArray &bytes, qint64 at)
{
    if (at < 0 || at + 4 > bytes.size()) refuse(damaged());
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// ------------------------------------------------------ compound document

constexpr quint32 EndOfChain = 0xFFFFFFFE;

// Holds the whole file and finds a stream by following its sectors through the allocation table,
// or through the mini table for small streams. Every sector number is checked against the file and
// the table before use, and every walk is bounded by the table's length, so a looping chain is
// refused instead of followed.
class CompoundFile {
public:
    explicit CompoundFile(QByteArray file) : file_(std::move(file))
    {
        static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        // A file shorter than 512 bytes or without this signature is no workbook at all, not a
        // damaged one.
        if (file_.size() < 512 || std::memcmp(file_.constData(), signature, 8) != 0) refuse(notWorkbook());
        // The sector size is stored as a power of two; only 512- and 4096-byte sectors are
        // accepted.
        const int shift = u16At(file_, 0x1E);
        if (shift != 9 && shift != 12) refuse(damaged());
        sectorSize_ = 1 << shift;
        miniCutoff_ = u32At(file_, 0x38);
        // The sectors of the allocation table: 109 named in the header, the
        // others in a chain of sectors of their own.
        QVector<quint32> fatSectors;
        const quint32 fatCount = u32At(file_, 0x2C);
        // More table sectors than the file has sectors cannot be real.
        if (fatCount > quint32(file_.size() / sectorSize_)) refuse(damaged());
        for (int i = 0; i < 109 && quint32(fatSectors.size()) < fatCount; ++i) fatSectors << u32At(file_, 0x4C + 4 * i);
        quint32 difat = u32At(file_, 0x44);
        // Each further sector of this chain holds sectorSize/4 - 1 numbers and names the next such
        // sector in its last four bytes; guard ends the walk after as many steps as the file has
        // sectors.
        for (int guard = 0; quint32(fatSectors.size()) < fatCount; ++guard) {
            if (difat == EndOfChain || guard > file_.size() / sectorSize_) refuse(damaged());
            const qint64 at = sectorOffset(difat);
            for (int i = 0; i < sectorSize_ / 4 - 1 && quint32(fatSectors.size()) < fatCount; ++i)
                fatSectors << u32At(file_, at + 4 * i);
            difat = u32At(file_, at + sectorSize_ - 4);
        }
        for (quint32 sector : fatSectors) {
            const qint64 at = sectorOffset(sector);
            // Each table sector adds sectorSize/4 entries, each the number of the sector that
            // follows it in its chain.
            for (int i = 0; i < sectorSize_ / 4; ++i) fat_ << u32At(file_, at + 4 * i);
        }
        directory_ = chain(fat_, u32At(file_, 0x30), -1);
        // Fewer than 128 bytes cannot hold a single directory entry.
        if (directory_.size() < 128) refuse(damaged());
        // The mini table's entries are the next numbers of 64-byte mini sectors, read four bytes
        // at a time.
        const QByteArray miniFat = chain(fat_, u32At(file_, 0x3C), -1);
        for (int i = 0; i + 4 <= miniFat.size(); i += 4) miniFat_ << u32At(miniFat, i);
    }

    // The stream of the directory entry named `name`; `found` is false
    // when there is none.
    QByteArray stream(const QString &name, bool &found)
    {
        found = false;
        for (qint64 at = 0; at + 128 <= directory_.size(); at += 128) {
            // The byte count includes the name's terminating null, so 2 to 64 bytes give 0 to 31
            // characters; entries of any type but 2 are passed over.
            const int nameBytes = u16At(directory_, at + 0x40);
            const int type = quint8(directory_.at(at + 0x42));
            if (nameBytes < 2 || nameBytes > 64 || type != 2) continue;
            const QString entry = QString::fromUtf16(
                reinterpret_cast<const char16_t *>(directory_.constData() + at), nameBytes / 2 - 1);
            if (entry.compare(name, Qt::CaseInsensitive) != 0) continue;
            found = true;
            const quint32 start = u32At(directory_, at + 0x74);
            const qint64 size = u32At(directory_, at + 0x78);
            // Streams of at least miniCutoff_ bytes lie in ordinary sectors.
            if (size >= miniCutoff_) return chain(fat_, start, size);
            // Small streams live in 64-byte sectors of the root's stream.
            const QByteArray mini = chain(fat_, u32At(directory_, 0x74), u32At(directory_, 0x78));
            QByteArray out;
            quint32 sector = start;
            // A stream of 100 bytes takes two mini sectors, 128 bytes, and is cut to 100; steps
            // bounds the walk by the mini table's length.
            for (qint64 steps = 0; out.size() < size; ++steps) {
                if (sector >= quint32(miniFat_.size()) || steps > miniFat_.size()
                    || qint64(sector) * 64 + 64 > mini.size())
                    refuse(damaged());
                out.append(mini.constData() + qint64(sector) * 64, 64);
                sector = miniFat_.at(sector);
            }
            out.truncate(size);
            return out;
        }
        // No entry of that name: an empty stream with found left false.
        return QByteArray();
    }

private:
    qint64 sectorOffset(quint32 sector) const
    {
        // Sector numbers count from the end of the first sector-sized block, which holds the
        // header: with 512-byte sectors, sector 0 starts at 512 and sector 3 at 2048. The whole
        // sector must lie within the file.
        const qint64 at = (qint64(sector) + 1) * sectorSize_;
        if (at + sectorSize_ > file_.size()) refuse(damaged());
        return at;
    }

    // The sectors of a chain joined; `size` -1 takes the whole chain.
    QByteArray chain(const QVector<quint32> &table, quint32 start, qint64 size) const
    {
        QByteArray out;
        quint32 sector = start;
        // Stops at the chain's end or once enough bytes are gathered; more steps than the table
        // has entries means a loop.
        for (qint64 steps = 0; sector != EndOfChain && (size < 0 || out.size() < size); ++steps) {
            if (sector >= quint32(table.size()) || steps > table.size()) refuse(damaged());
            out.append(file_.constData() + sectorOffset(sector), sectorSize_);
            sector = table.at(sector);
        }
        if (size >= 0) {
            // A chain ending before the stated size marks a damaged file.
            if (out.size() < size) refuse(damaged());
            out.truncate(size);
        }
        return out;
    }

    QByteArray file_;
    int sectorSize_ = 512;
    quint32 miniCutoff_ = 4096;
    // For each sector the number of the next one in its chain: fat_ for ordinary sectors, miniFat_
    // for 64-byte mini sectors.
    QVector<quint32> fat_;
    QVector<quint32> miniFat_;
    QByteArray directory_;
};

// ------------------------------------------------------------ BIFF8 records

enum : quint16 {
    RecBof = 0x0809,
    RecEof = 0x000A,
    RecDateMode = 0x0022,
    RecFormat = 0x041E,
    RecXf = 0x00E0,
    RecBoundSheet = 0x0085,
    RecSst = 0x00FC,
    RecContinue = 0x003C,
    RecLabelSst = 0x00FD,
    RecLabel = 0x0204,
    RecRString = 0x00D6,
    RecNumber = 0x0203,
    RecRk = 0x027E,
    RecMulRk = 0x00BD,
    RecFormula = 0x0006,
    RecString = 0x0207,
    RecBoolErr = 0x0205,
};

// One record as Records finds it: its type, the offset of its body and the body's length, at most
// 65535 from a 16-bit field.
struct Record {
    quint16 type = 0;
    qint64 body = 0;  // offset of the body in the stream
    int size = 0;
};

// The bodies of one record and its CONTINUE records, read as one run of
// bytes; a text split between two of them starts again with its flags.
class Bodies {
public:
    // Keeps a reference to the stream, which must outlive it; parts needs at least one record.
    Bodies(const QByteArray &stream, QVector<Record> parts) : stream_(stream), parts_(std::move(parts)) {}

    quint8 u8()
    {
        step();
        // step comes first, so reading past the last body refuses the file as damaged.
        return quint8(stream_.at(parts_.at(part_).body + pos_++));
    }
    quint16 u16()
    {
        const quint16 low = u8();
        // Built byte by byte in little-endian order, so a number may straddle two bodies.
        return quint16(low | (u8() << 8));
    }
    quint32 u32()
    {
        const quint32 low = u16();
        return low | (quint32(u16()) << 16);
    }
    void skip(qint64 n)
    {
        while (n-- > 0) u8();
    }
    // A string of `length` characters with its flags byte read: 8-bit
    // characters are the low bytes of UTF-16 ones.
    QString text(int length, quint8 flags)
    {
        QString out;
        bool wide = flags & 0x01;
        for (int i = 0; i < length; ++i) {
            // At a body's end a string goes on in the next body after a fresh flags byte, whose
            // low bit chooses 8- or 16-bit characters for the rest.
            if (pos_ >= parts_.at(part_).size) {
                step();
                wide = u8() & 0x01;
            }
            const char16_t c = wide ? u16() : u8();
            // Characters beyond MaxCellText are still read, keeping the position right, but not
            // kept.
            if (out.size() < MaxCellText) out += QChar(c);
        }
        return out;
    }
    // An XLUnicodeString: its length (16 bits, or 8 when `shortLength`),
    // flags, optional run and phonetic counts, the characters and what
    // follows them.
    QString unicodeString(bool shortLength)
    {
        const int length = shortLength ? u8() : u16();
        const quint8 flags = u8();
        // With 0x08 a count of formatting runs follows, four bytes each after the characters; with
        // 0x04 a byte count of further data; both are skipped so the next string starts at its
        // first byte.
        const int runs = (flags & 0x08) ? u16() : 0;
        const qint64 phonetic = (flags & 0x04) ? u32() : 0;
        const QString out = text(length, flags);
        skip(4LL * runs);
        skip(phonetic);
        return out;
    }

private:
    // Moves to the next body when the current one is used up.
    void step()
    {
        // A loop, so an empty body is passed over as well.
        while (pos_ >= parts_.at(part_).size) {
            if (part_ + 1 >= parts_.size()) refuse(damaged());
            ++part_;
            pos_ = 0;
        }
    }

    const QByteArray &stream_;
    QVector<Record> parts_;
    int part_ = 0;
    int pos_ = 0;
};

class Records {
public:
    explicit Records(const QByteArray &stream, qint64 at = 0) : stream_(stream), at_(at) {}
    // Reads the four-byte header of type and size; false at the stream's end, a refusal when the
    // body would run past it.
    bool next(Record &record)
    {
        if (at_ + 4 > stream_.size()) return false;
        record.type = u16At(stream_, at_);
        record.size = u16At(stream_, at_ + 2);
        record.body = at_ + 4;
        if (record.body + record.size > stream_.size()) refuse(damaged());
        at_ = record.body + record.size;
        return true;
    }
    // The CONTINUE records right after the one just read.
    QVector<Record> continued(const Record &first)
    {
        // Reads on while the records are CONTINUE, then steps back to just after the last one, so
        // the record that ended the run is returned again by the next call to next.
        QVector<Record> parts{first};
        Record more;
        qint64 back = at_;
        while (next(more) && more.type == RecContinue) {
            parts << more;
            back = at_;
        }
        at_ = back;
        return parts;
    }

private:
    const QByteArray &stream_;
    qint64 at_;
};

// With bit 1 set the upper thirty bits are a signed integer, otherwise the high bits of a double
// whose low 32 bits are zero; bit 0 divides by 100. 402 gives 100, and 403 gives 100 / 100 = 1.
double rkNumber(quint32 rk)
{
    double value;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

// First the global records up to their EOF gather the date system, the format codes, each XF's
// format, the worksheet names with their offsets and the shared strings; then the chosen sheet's
// records, from its own BOF, become cells through a SheetBuilder.
SheetResult readWorkbook(const QByteArray &stream, const QString &wanted)
{
    Records records(stream);
    Record record;
    // The stream must open with a BOF long enough to hold the version checked next.
    if (!records.next(record) || record.type != RecBof || record.size < 4) refuse(damaged());
    // Workbooks older than Excel 97 write other records.
    if (u16At(stream, record.body) != 0x0600) refuse(notWorkbook());

    bool system1904 = false;
    QHash<int, QString> formatCodes;
    QVector<int> xfFormats;
    QStringList names;
    QVector<quint32> offsets;
    QStringList strings;
    bool ended = false;
    while (!ended && records.next(record)) {
        switch (record.type) {
        case RecEof:
            ended = true;
            break;
        case RecDateMode:
            // Only 1 chooses the 1904 system; any other value keeps 1900.
            system1904 = u16At(stream, record.body) == 1;
            break;
        case RecFormat: {
            Bodies b(stream, {record});
            const int id = b.u16();
            // Only custom formats come with a record here, so a built-in id finds "" in
            // formatCodes.
            formatCodes.insert(id, b.unicodeString(false));
            break;
        }
        case RecXf:
            // The position in this list is the XF index cells refer to; the format id sits two
            // bytes into the body.
            if (xfFormats.size() < 65536) xfFormats << u16At(stream, record.body + 2);
            break;
        case RecBoundSheet: {
            Bodies b(stream, {record});
            const quint32 offset = b.u32();
            // The byte before the kind is read over unused.
            b.u8();
            const quint8 kind = b.u8();
            const QString name = b.unicodeString(true);
            if (kind == 0) {  // worksheets only, not charts or macros
                names << name;
                offsets << offset;
            }
            break;
        }
        case RecSst: {
            Bodies b(stream, records.continued(record));
            // The first count is read over; the count of unique strings is refused above MaxCells
            // before any room is reserved.
            b.u32();
            const quint32 unique = b.u32();
            if (unique > quint32(MaxCells)) refuse(tooLarge());
            strings.reserve(int(unique));
            for (quint32 i = 0; i < unique; ++i) strings << b.unicodeString(false);
            break;
        }
        default:
            break;
        }
    }
    // Global records without an EOF mean the stream ended early.
    if (!ended) refuse(damaged());
    const int chosen = chooseSheet(names, wanted);
    if (chosen < 0) refuse(noSuchSheet(names, wanted));

    // A cell's XF index leads to its format id and code; an index beyond the XFs read counts as no
    // date.
    const auto isDate = [&](int xf) {
        if (xf < 0 || xf >= xfFormats.size()) return false;
        const int format = xfFormats.at(xf);
        return isDateFormat(format, formatCodes.value(format));
    };
    SheetBuilder builder;
    const auto add = [&](int row, int column, const QString &text) {
        if (!builder.add(row, column, text)) refuse(builder.error());
    };
    // A date needs both a date format and a day serialDateText accepts; otherwise the number is
    // shown, so 0 in a date cell reads "0".
    const auto addNumber = [&](int row, int column, int xf, double value) {
        QString text = isDate(xf) ? serialDateText(value, system1904) : QString();
        add(row, column, text.isEmpty() ? numberText(value) : text);
    };

    // The sheet's records begin at the offset its BOUNDSHEET gave; an offset at or past the
    // stream's end fails the BOF check.
    Records sheet(stream, offsets.at(chosen));
    if (!sheet.next(record) || record.type != RecBof) refuse(damaged());
    ended = false;
    // The place of a formula whose text comes in the next STRING record; -1 while none waits.
    int formulaRow = -1;
    int formulaColumn = -1;
    while (!ended && sheet.next(record)) {
        const qint64 at = record.body;
        switch (record.type) {
        case RecEof:
            ended = true;
            break;
        case RecLabelSst: {
            // Row at offset 0, column at 2, XF at 4 and the shared string's index at 6.
            const quint32 index = u32At(stream, at + 6);
            if (index >= quint32(strings.size())) refuse(damaged());
            add(u16At(stream, at), u16At(stream, at + 2), strings.at(int(index)));
            break;
        }
        case RecLabel:
        case RecRString: {
            Bodies b(stream, {record});
            const int row = b.u16();
            const int column = b.u16();
            // The XF index is read over: text cells are never dates.
            b.u16();
            const int length = b.u16();
            const quint8 flags = b.u8();
            add(row, column, b.text(length, flags));
            break;
        }
        case RecNumber: {
            double value;
            // The double at body offset 6, joined from two little-endian halves.
            const quint64 bits = quint64(u32At(stream, at + 6)) | (quint64(u32At(stream, at + 10)) << 32);
            std::memcpy(&value, &bits, sizeof value);
            addNumber(u16At(stream, at), u16At(stream, at + 2), u16At(stream, at + 4), value);
            break;
        }
        case RecRk:
            addNumber(u16At(stream, at), u16At(stream, at + 2), u16At(stream, at + 4), rkNumber(u32At(stream, at + 6)));
            break;
        case RecMulRk: {
            const int row = u16At(stream, at);
            const int first = u16At(stream, at + 2);
            // Row, first column, then six bytes (XF and RK) per cell and a two-byte last column,
            // so a 24-byte body holds 3 cells.
            const int count = (record.size - 6) / 6;
            for (int i = 0; i < count; ++i)
                addNumber(row, first + i, u16At(stream, at + 4 + 6 * i), rkNumber(u32At(stream, at + 6 + 6 * i)));
            break;
        }
        case RecFormula: {
            const int row = u16At(stream, at);
            const int column = u16At(stream, at + 2);
            // 0xFFFF in bytes 12 and 13 marks a result that is no number; byte 6 then tells which:
            // 0 for text in a STRING record, 1 for a boolean in byte 8, and any other kind adds no
            // cell.
            if (u16At(stream, at + 12) != 0xFFFF) {
                double value;
                const quint64 bits = quint64(u32At(stream, at + 6)) | (quint64(u32At(stream, at + 10)) << 32);
                std::memcpy(&value, &bits, sizeof value);
                addNumber(row, column, u16At(stream, at + 4), value);
            } else if (quint8(stream.at(at + 6)) == 0) {
                // The text follows in a STRING record.
                formulaRow = row;
                formulaColumn = column;
            } else if (quint8(stream.at(at + 6)) == 1) {
                add(row, column, stream.at(at + 8) ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            }
            break;
        }
        case RecString:
            // A STRING record with no formula waiting is passed over.
            if (formulaRow >= 0) {
                Bodies b(stream, sheet.continued(record));
                add(formulaRow, formulaColumn, b.unicodeString(false));
                formulaRow = -1;
            }
            break;
        case RecBoolErr:
            // Byte 7 at zero marks a boolean with its value in byte 6; error values give no cell.
            if (record.size >= 8 && stream.at(at + 7) == 0)
                add(u16At(stream, at), u16At(stream, at + 2),
                    stream.at(at + 6) ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            break;
        default:
            break;
        }
    }
    // A sheet without its EOF means the stream ended early.
    if (!ended) refuse(damaged());
    SheetResult result;
    result.sheet = builder.finish();
    return result;
}

}  // namespace

SheetResult readXls(const QString &path)
{
    SheetResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("导入文件不能打开：") + file.errorString();
        return result;
    }
    if (file.size() > MaxXlsBytes) {
        result.error = tooLarge();
        return result;
    }
    try {
        CompoundFile compound(file.readAll());
        // All the bytes are held by the CompoundFile, so the file is closed before parsing.
        file.close();
        bool found = false;
        // Only a stream named Workbook, in any case, is read; a compound document without one is
        // no workbook.
        const QByteArray stream = compound.stream(QStringLiteral("Workbook"), found);
        if (!found) refuse(notWorkbook());
        // The sheet looked for is named like the file without its last extension: 名单.xls looks for
        // 名单.
        return readWorkbook(stream, QFileInfo(path).completeBaseName());
    } catch (const Refusal &refusal) {
        result.error = refusal.message;
        return result;
    }
}

}  // namespace members
