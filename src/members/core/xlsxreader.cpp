/*
 * Reads one worksheet of an .xlsx file as text cells without holding whole parts in memory.
 * Archive opens one zip entry at a time and hands out 64 KiB pieces, checking the declared size,
 * the inflation ratio and the actual length. PartReader feeds those pieces to a QXmlStreamReader
 * whenever it runs out of data. readSheet walks the parts in a fixed order: workbook, its
 * relations, shared strings, styles, then the sheet itself, passing each cell to SheetBuilder. Any
 * failure becomes one refusal text in SheetResult.error.
 */
#include "members/core/xlsxreader.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <unzip.h>

namespace members::xlsx {

namespace {

using namespace members::sheetread;

// Missing means only that the entry is absent. readSheet decides per part whether that is no
// workbook, allowed, or damaged.
enum class Status { Ok, Missing, Damaged, TooLarge };

QString refusal(Status status)
{
    // Every status other than TooLarge, Missing included, reads as damaged.
    return status == Status::TooLarge ? tooLarge() : damaged();
}

// The parts of the archive, one open at a time and inflated piece by piece,
// each within the limits of its size and of its inflation.
class Archive {
public:
    // unzOpen64 gives null when the file is no readable zip. isOpen reports that, and openPart
    // then answers Missing.
    explicit Archive(const QString &path) : zip_(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Archive()
    {
        if (zip_) {
            // An entry left open is closed before the archive handle that owns it.
            if (open_) unzCloseCurrentFile(zip_);
            unzClose(zip_);
        }
    }
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    bool isOpen() const { return zip_ != nullptr; }

    Status openPart(const QString &name)
    {
        // Opening a part closes the previous one and resets the byte count, so only one part is
        // ever open.
        if (open_) unzCloseCurrentFile(zip_);
        open_ = false;
        read_ = 0;
        // The argument 2 asks minizip for a case-insensitive name match.
        if (!zip_ || unzLocateFile(zip_, name.toUtf8().constData(), 2) != UNZ_OK) return Status::Missing;
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return Status::Damaged;
        declared_ = qint64(info.uncompressed_size);
        const qint64 packed = qint64(info.compressed_size);
        // A size beyond MaxPartBytes is refused outright, as is a negative one from a huge
        // unsigned size.
        if (declared_ < 0 || declared_ > MaxPartBytes) return Status::TooLarge;
        // Parts up to MaxPlainPart pass. A larger part must not inflate to more than MaxInflation
        // times its packed size.
        if (declared_ > MaxPlainPart && declared_ > packed * MaxInflation) return Status::TooLarge;
        if (unzOpenCurrentFile(zip_) != UNZ_OK) return Status::Damaged;
        open_ = true;
        return Status::Ok;
    }

    // The next piece of the open part; empty at its end or on a fault,
    // which status() then tells.
    QByteArray read()
    {
        if (!open_) return QByteArray();
        QByteArray piece(65536, Qt::Uninitialized);
        const int n = unzReadCurrentFile(zip_, piece.data(), int(piece.size()));
        // A negative count is a zip read error.
        if (n < 0) return fail(Status::Damaged);
        read_ += n;
        // A part that inflates beyond what it declared lies about its size.
        if (read_ > declared_) return fail(read_ > MaxPartBytes ? Status::TooLarge : Status::Damaged);
        if (n == 0) {
            open_ = false;
            // Closing after the last byte reports a checksum mismatch, and the count must equal
            // the declared size. Either failure marks Damaged, although the empty piece looks like
            // a normal end.
            if (unzCloseCurrentFile(zip_) != UNZ_OK || read_ != declared_) status_ = Status::Damaged;
            return QByteArray();
        }
        piece.truncate(n);
        return piece;
    }

    Status status() const { return status_; }

private:
    QByteArray fail(Status status)
    {
        // status_ is never set back to Ok, so a failure stays visible to later parts of the same
        // archive.
        status_ = status;
        unzCloseCurrentFile(zip_);
        open_ = false;
        return QByteArray();
    }

    unzFile zip_;
    bool open_ = false;
    qint64 declared_ = 0;
    qint64 read_ = 0;
    Status status_ = Status::Ok;
};

// An XML part parsed while it is inflated.
class PartReader {
public:
    // Only a reference is kept, so the Archive must outlive the reader.
    PartReader(Archive &archive) : archive_(archive) {}

    // Opens the part; Missing when the archive has none of that name.
    Status open(const QString &name)
    {
        // Clearing makes each part parse as a fresh document.
        xml_.clear();
        done_ = false;
        return archive_.openPart(name);
    }

    QXmlStreamReader::TokenType next()
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            // QXmlStreamReader reports PrematureEndOfDocumentError when its buffered data runs
            // out. Only then is the next piece added and parsing resumed. After the archive
            // returns nothing, done_ ends the loop and the error stands, so a cut-short part ends
            // with hasError.
            if (token != QXmlStreamReader::Invalid || xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError
                || done_)
                return token;
            const QByteArray piece = archive_.read();
            if (piece.isEmpty()) done_ = true;
            else xml_.addData(piece);
        }
    }
    bool atEnd() const { return xml_.atEnd(); }
    bool isStart(const char *name) const { return xml_.isStartElement() && xml_.name() == QLatin1String(name); }
    bool isEnd(const char *name) const { return xml_.isEndElement() && xml_.name() == QLatin1String(name); }
    QString attribute(const char *name) const
    {
        for (const QXmlStreamAttribute &a : xml_.attributes())
            if (a.name() == QLatin1String(name)) return a.value().toString();
        return QString();
    }

    // The text of the element the reader stands on, with the texts of its
    // runs joined and cut at the longest text of a cell; phonetic guides
    // (rPh) are left out.
    QString elementText()
    {
        QString text;
        const QString endName = xml_.name().toString();
        int skipDepth = 0;
        while (!atEnd()) {
            next();
            // Inside rPh, every nested start raises skipDepth, so its texts are ignored until its
            // matching end.
            if (xml_.isStartElement() && (skipDepth > 0 || xml_.name() == QLatin1String("rPh"))) {
                ++skipDepth;
            } else if (xml_.isEndElement()) {
                // Nested run elements are passed through, so their texts join, until the end tag
                // named like the starting element.
                if (skipDepth > 0) --skipDepth;
                else if (xml_.name() == endName) break;
            } else if (xml_.isCharacters() && skipDepth == 0 && text.size() < MaxCellText) {
                // Once MaxCellText characters are held, further texts are dropped, but the reader
                // still runs on to the end tag, so parsing stays in step.
                text += xml_.text().left(MaxCellText - text.size());
            }
        }
        return text;
    }

    // Ok once the whole part has been read and parsed; a part cut short or
    // not well-formed is damaged.
    Status finish()
    {
        while (!atEnd()) next();
        // An archive failure is reported before the XML error it would also cause.
        if (archive_.status() != Status::Ok) return archive_.status();
        return xml_.hasError() ? Status::Damaged : Status::Ok;
    }

private:
    Archive &archive_;
    QXmlStreamReader xml_;
    bool done_ = false;
};

// "C12" -> column 2 (from 0) and row 11 (from 0); -1 for a part missing.
// False for a place beyond the largest sheet or a reference that is none.
bool cellPlace(const QString &ref, int &column, int &row)
{
    // At most three letters are taken. For example, "AB" gives 1×26 + 2 = 28, which is column 27.
    qint64 c = 0;
    int i = 0;
    for (; i < ref.size() && ref.at(i).isLetter(); ++i) {
        const char16_t letter = ref.at(i).toUpper().unicode();
        // A fourth letter or a letter outside A–Z rejects the reference.
        if (letter < 'A' || letter > 'Z' || i >= 3) return false;
        c = c * 26 + (letter - 'A' + 1);
    }
    if (c > MaxColumns) return false;
    // With no letters the column is -1, and the caller then places the cell after the previous
    // one.
    column = i > 0 ? int(c) - 1 : -1;
    row = -1;
    if (i == ref.size()) return true;
    // More than seven digits are refused before toInt is called.
    if (ref.size() - i > 7) return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r <= 0 || r > MaxRows) return false;
    row = r - 1;
    return true;
}

// The part named by the workbook's relation: targets are relative to xl/
// unless they start at the archive's root.
QString partPath(const QString &target)
{
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet1.xml"
    // loses only its leading slash.
    if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
    return QStringLiteral("xl/") + target;
}

}  // namespace

SheetResult readSheet(const QString &path, const QString &sheetName)
{
    SheetResult result;
    Archive archive(path);
    if (!archive.isOpen()) {
        // A zip archive that does not open is damaged; anything else is no
        // workbook at all.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) result.error = QStringLiteral("导入文件不能打开：") + file.errorString();
        else result.error = file.read(4) == QByteArray("PK\x03\x04", 4) ? damaged() : notWorkbook();
        return result;
    }
    PartReader part(archive);
    // refuse sets the error and returns the result as it stands.
    const auto refuse = [&](Status status) {
        result.error = refusal(status);
        return result;
    };

    Status status = part.open(QStringLiteral("xl/workbook.xml"));
    // A zip without xl/workbook.xml is some other kind of archive, not a damaged workbook.
    if (status == Status::Missing) {
        result.error = notWorkbook();
        return result;
    }
    if (status != Status::Ok) return refuse(status);
    QStringList names;
    QStringList relations;
    bool system1904 = false;
    while (!part.atEnd()) {
        part.next();
        if (part.isStart("workbookPr")) {
            const QString value = part.attribute("date1904");
            // The 1904 flag is passed to serialDateText for every date cell.
            system1904 = value == QLatin1String("1") || value == QLatin1String("true");
        } else if (part.isStart("sheet")) {
            // Names and relation ids are kept in parallel, so the chosen index picks both.
            names << part.attribute("name");
            relations << part.attribute("id");
        }
    }
    if ((status = part.finish()) != Status::Ok) return refuse(status);
    const int chosen = chooseSheet(names, sheetName);
    if (chosen < 0) {
        result.error = noSuchSheet(names, sheetName);
        return result;
    }

    QString sheetPart;
    // The relations part is required; when it is missing, refusal reports the file as damaged.
    if ((status = part.open(QStringLiteral("xl/_rels/workbook.xml.rels"))) != Status::Ok) return refuse(status);
    while (!part.atEnd()) {
        part.next();
        if (part.isStart("Relationship") && part.attribute("Id") == relations.at(chosen))
            sheetPart = partPath(part.attribute("Target"));
    }
    if ((status = part.finish()) != Status::Ok) return refuse(status);
    // A sheet whose relation id has no Target is damaged.
    if (sheetPart.isEmpty()) return refuse(Status::Damaged);

    QStringList strings;
    status = part.open(QStringLiteral("xl/sharedStrings.xml"));
    // Shared strings are optional; a sheet of numbers or inline texts may have none.
    if (status != Status::Missing) {
        if (status != Status::Ok) return refuse(status);
        while (!part.atEnd()) {
            part.next();
            if (part.isStart("si")) {
                // The string count is capped at MaxCells.
                if (strings.size() >= MaxCells) return refuse(Status::TooLarge);
                strings << part.elementText();
            }
        }
        if ((status = part.finish()) != Status::Ok) return refuse(status);
    }

    // For each cell style (its index), whether it shows its number as a date.
    QVector<bool> dates;
    status = part.open(QStringLiteral("xl/styles.xml"));
    if (status != Status::Missing) {
        if (status != Status::Ok) return refuse(status);
        // numFmts come before cellXfs in the styles part, so the custom codes are known when each
        // xf is read.
        QHash<int, QString> codes;
        bool inCellXfs = false;
        while (!part.atEnd()) {
            part.next();
            if (part.isStart("numFmt")) {
                codes.insert(part.attribute("numFmtId").toInt(), part.attribute("formatCode"));
            } else if (part.isStart("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && part.isStart("xf")) {
                const int id = part.attribute("numFmtId").toInt();
                // Styles beyond 65536 are not recorded and therefore read as not dates.
                if (dates.size() < 65536) dates << isDateFormat(id, codes.value(id));
            } else if (part.isEnd("cellXfs")) {
                inCellXfs = false;
            }
        }
        if ((status = part.finish()) != Status::Ok) return refuse(status);
    }

    if ((status = part.open(sheetPart)) != Status::Ok)
        return refuse(status == Status::Missing ? Status::Damaged : status);
    SheetBuilder builder;
    int row = -1;
    int column = -1;
    while (!part.atEnd()) {
        part.next();
        if (part.isStart("row")) {
            const QString r = part.attribute("r");
            if (r.isEmpty()) {
                // A row without r follows the previous one, and the first such row is row 0.
                ++row;
            } else {
                bool ok = false;
                const int number = r.size() <= 7 ? r.toInt(&ok) : 0;
                if (!ok || number <= 0 || number > MaxRows) return refuse(Status::Damaged);
                row = number - 1;
            }
            // The column is reset, so a cell without r at the start of a row lands in column 0.
            column = -1;
        } else if (part.isStart("c") && row >= 0) {
            int refColumn = -1;
            int refRow = -1;
            if (!cellPlace(part.attribute("r"), refColumn, refRow)) return refuse(Status::Damaged);
            // The cell's own r gives its column. Without one, the cell takes the next column. The
            // row always comes from the row element; the cell's row part is ignored.
            column = refColumn >= 0 ? refColumn : column + 1;
            const QString type = part.attribute("t");
            // A missing s gives 0 from toInt, the default style.
            const int style = part.attribute("s").toInt();
            QString value;
            bool inlineText = false;
            // The cell's value: <v> or, for an inline string, <is>.
            while (!part.atEnd()) {
                part.next();
                if (part.isEnd("c")) break;
                if (part.isStart("v")) {
                    value = part.elementText();
                } else if (part.isStart("is")) {
                    value = part.elementText();
                    inlineText = true;
                }
            }
            QString text;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.toInt(&ok);
                // A shared string index outside the list makes the file damaged.
                if (!ok || index < 0 || index >= strings.size()) return refuse(Status::Damaged);
                text = strings.at(index);
            } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str") || inlineText) {
                text = value;
            } else if (type == QLatin1String("b")) {
                // Only "1" becomes TRUE; any other value becomes FALSE.
                text = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == QLatin1String("d")) {
                // An ISO date cell keeps only its "yyyy-MM-dd" part.
                text = value.left(10);
            } else if (type == QLatin1String("e")) {
                text = value;
            } else if (!value.isEmpty()) {
                bool ok = false;
                const double number = value.toDouble(&ok);
                // A value that is not a number is kept as written.
                if (!ok) text = value;
                if (ok && style >= 0 && style < dates.size() && dates.at(style))
                    text = serialDateText(number, system1904);
                // A number no calendar has stays the number it is.
                if (ok && text.isEmpty()) text = numberText(number);
            }
            // SheetBuilder may refuse a cell, and its own error text is returned instead of a
            // refusal status.
            if (!builder.add(row, column, text)) {
                result.error = builder.error();
                return result;
            }
        }
    }
    // A final finish catches a sheet that was cut short or is not well-formed.
    if ((status = part.finish()) != Status::Ok) return refuse(status);
    result.sheet = builder.finish();
    return result;
}

}  // namespace members::xlsx
