/*
 * Writes the notepad's Document as RTF and reads RTF back into one. write collects a font table
 * and a colour table while it writes the runs, then places both ahead of the body. read runs
 * Reader, a one-pass scanner that keeps a formatting State for each group on a stack, gathers
 * plain bytes until a brace or control word and decodes them in the current font's code page or
 * the file's. A destination sends text into runs, the font table, the colour table or nowhere.
 * Reader marks a read lossy when it meets what a Document cannot hold, and stops early, marking it
 * beyond, once the paragraph or character limit is passed.
 */
#include "reports/core/rtf.h"

#include <QMap>
#include <QStringDecoder>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <array>

namespace reports::rtf {
namespace {

// Text as RTF: the three special characters escaped, tabs and line breaks
// as control words, everything beyond ASCII as "\uN?" (N the signed UTF-16
// unit, "?" what a reader without Unicode shows instead).
void appendText(QByteArray &out, const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == 0x2028) {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u >= 0x80) {
            out += "\\u" + QByteArray::number(int(short(u))) + '?';
        }
    }
}

}  // namespace

QByteArray write(const Document &document)
{
    // Fonts in first-use order; a name's index in this list is its \f number.
    QStringList fonts;
    QVector<std::array<int, 3>> colours;
    auto fontIndex = [&fonts](const QString &name) {
        const QString n = name.isEmpty() ? QStringLiteral("宋体") : name;
        int i = fonts.indexOf(n);
        if (i < 0) {
            fonts << n;
            i = fonts.size() - 1;
        }
        return i;
    };
    // Every run gets an explicit \cf, so even a black run takes a table entry of its own.
    auto colourIndex = [&colours](const Run &r) {
        const std::array<int, 3> c{r.red, r.green, r.blue};
        int i = colours.indexOf(c);
        if (i < 0) {
            colours << c;
            i = colours.size() - 1;
        }
        return i + 1;  // entry 0 is the automatic colour
    };
    // Registers the default font first so that it is \f0, the font \deff0 in the header names.
    fontIndex(QString());

    QByteArray body;
    for (int p = 0; p < document.size(); ++p) {
        // \par separates paragraphs rather than ending them: n paragraphs write n - 1, and reading
        // gives n back because the reader starts with one.
        if (p > 0) body += "\\par\r\n";
        for (const Run &r : document[p]) {
            // Example: a bold run of font 0, 12 points and colour entry 1 writes "{\f0\fs24\cf1\b
            // text}"; the space ends the last control word.
            body += "{\\f" + QByteArray::number(fontIndex(r.font)) + "\\fs" + QByteArray::number(r.halfPoints)
                    + "\\cf" + QByteArray::number(colourIndex(r));
            if (r.bold) body += "\\b";
            if (r.italic) body += "\\i";
            if (r.underline) body += "\\ul";
            body += ' ';
            appendText(body, r.text);
            body += '}';
        }
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i) {
        // Font names go through appendText as well, so braces, backslashes and non-ASCII
        // characters in them are escaped.
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset134 ";
        appendText(out, fonts[i]);
        out += ";}";
    }
    // The table starts with an empty entry, the automatic colour, which is why colourIndex adds 1.
    out += "}\r\n{\\colortbl ;";
    for (const auto &c : colours)
        out += "\\red" + QByteArray::number(c[0]) + "\\green" + QByteArray::number(c[1]) + "\\blue"
               + QByteArray::number(c[2]) + ';';
    out += "}\r\n\\pard\\plain\r\n" + body + "\r\n}\r\n";
    return out;
}

namespace {

// Where plain text goes: into runs, into the font name being read, into the colour entries, or
// nowhere.
enum class Destination { Text, FontTable, ColourTable, Skip };

// The code page of an RTF font character set (\fcharsetN); empty for the
// file's own code page.
QByteArray charsetCodec(int charset)
{
    switch (charset) {
    case 128: return "Shift_JIS";
    case 129: return "windows-949";
    case 134: return "GBK";
    case 136: return "Big5";
    case 161: return "windows-1253";
    case 162: return "windows-1254";
    case 163: return "windows-1258";
    case 177: return "windows-1255";
    case 178: return "windows-1256";
    case 186: return "windows-1257";
    case 204: return "windows-1251";
    case 222: return "windows-874";
    case 238: return "windows-1250";
    default: return QByteArray();
    }
}

// 936 and 65001 have their own names; any other number N becomes "windows-N", which callers test
// with decoderExists before using it.
QByteArray codePageCodec(int codePage)
{
    if (codePage == 936) return "GBK";
    if (codePage == 65001) return "UTF-8";
    return "windows-" + QByteArray::number(codePage);
}

// An empty name is refused before any decoder is made.
bool decoderExists(const QByteArray &name) { return !name.isEmpty() && QStringDecoder(name.constData()).isValid(); }

// Groups ("{\*\word ...}") that carry settings only: skipping them loses
// nothing the note shows.
bool settingsGroup(const QByteArray &word)
{
    // Checked only on the first word after "\*"; any other word there marks the read lossy.
    static const QList<QByteArray> words{
        "generator", "pgdsctbl", "pgdscno", "userprops", "ftnsep", "ftnsepc", "aftnsep", "aftnsepc",
        "rsidtbl", "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "defchp",
        "defpap", "mmathPr", "panose", "falt", "fname", "listtable", "listoverridetable", "pnseclvl",
        "bkmkstart", "bkmkend", "wgrffmtfilter", "fchars", "lchars", "cs", "ts", "company", "operator",
        "title", "author", "keywords", "htmltag", "mhtmltag", "pn", "pntext", "pntxta", "pntxtb", "listtext",
        "nesttableprops", "tblind"};
    return words.contains(word);
}

// Control words that bring what a note cannot keep.
bool unkeptContent(const QByteArray &word)
{
    // Checked only while the destination is Text, so these words inside a skipped group do not
    // count.
    static const QList<QByteArray> words{"pict", "shppict", "nonshppict", "object", "objdata", "shp", "shpinst",
                                         "do", "trowd", "intbl", "cell", "row", "nestcell", "nestrow", "field",
                                         "footnote", "header", "headerl", "headerr", "headerf", "footer",
                                         "footerl", "footerr", "footerf", "annotation", "atnid", "txbxcontent"};
    return words.contains(word);
}

struct State {
    Destination destination = Destination::Text;
    bool bold = false, italic = false, underline = false;
    int font = -1;
    int halfPoints = 24;
    int colour = 0;
    int skipAfterUnicode = 1;
};

class Reader {
public:
    // A limit of 0 means no limit; the second read overload uses both.
    Reader(const QByteArray &bytes, int maxParagraphs = 0, int maxCharacters = 0)
        : in_(bytes), maxParagraphs_(maxParagraphs), maxCharacters_(maxCharacters)
    {
    }
    bool beyond() const { return beyond_; }

    bool lossy() const { return lossy_; }

    std::optional<Document> run()
    {
        int start = 0;
        while (start < in_.size() && QChar::isSpace(uchar(in_[start]))) ++start;
        // Leading white space is allowed; anything else before "{\rtf" is not read as RTF.
        if (!in_.mid(start).startsWith("{\\rtf")) return std::nullopt;
        pos_ = start;
        // One paragraph exists from the start so that addText can always append to the last one.
        document_.append(Paragraph());
        while (pos_ < in_.size()) {
            // Checked once per step, so the returned document may hold one paragraph more than the
            // limit, or characters past it up to the last text added.
            if ((maxParagraphs_ > 0 && document_.size() > maxParagraphs_)
                || (maxCharacters_ > 0 && characters_ > maxCharacters_)) {
                beyond_ = true;
                return document_;
            }
            const char c = in_[pos_];
            if (c == '{') {
                // Flushed before the push so that bytes already gathered are decoded with the
                // outer group's font.
                flush();
                stack_.append(state_);
                ++pos_;
            } else if (c == '}') {
                flush();
                endGroupEntry();
                // A "}" with no open group makes the whole read fail.
                if (stack_.isEmpty()) return std::nullopt;
                state_ = stack_.takeLast();
                ++pos_;
                // The "}" that closes the outermost group ends the read; any bytes after it are
                // ignored.
                if (stack_.isEmpty()) break;  // the end of the document
            } else if (c == '\\') {
                controlWord();
            } else if (c == '\r' || c == '\n') {
                ++pos_;
            } else {
                // Raw bytes are only gathered here; flush decodes them once the font is known.
                pending_ += c;
                ++pos_;
            }
        }
        flush();
        return document_;
    }

private:
    void controlWord()
    {
        ++pos_;
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        if (c == '\\' || c == '{' || c == '}') {
            pending_ += c;
            ++pos_;
            return;
        }
        if (c == '\'') {
            bool ok = false;
            // "\'hh" is one byte as two hex digits; pos_ moves past the quote and both digits even
            // when they do not parse.
            const int byte = in_.mid(pos_ + 1, 2).toInt(&ok, 16);
            pos_ += 3;
            if (skip_ > 0) {
                --skip_;
                return;
            }
            if (ok) pending_ += char(byte);
            return;
        }
        if (c == '*') {
            // A group other readers may skip: the word after it says what
            // the group held.
            if (state_.destination == Destination::Text) starGroup_ = true;
            state_.destination = Destination::Skip;
            ++pos_;
            return;
        }
        // A backslash before a line break is a paragraph mark, as \par is.
        if (c == '\r' || c == '\n') {
            flush();
            newParagraph();
            ++pos_;
            return;
        }
        if (c == '~') {
            flush();
            addText(QString(QChar(0xa0)));
            ++pos_;
            return;
        }
        if (!QChar::isLetter(uchar(c))) {
            ++pos_;  // another control symbol: nothing the note keeps
            return;
        }
        // A word is its letters, then an optional "-" and digits; "-" without digits leaves
        // hasParam false.
        int end = pos_;
        while (end < in_.size() && QChar::isLetter(uchar(in_[end]))) ++end;
        const QByteArray word = in_.mid(pos_, end - pos_);
        int numberEnd = end;
        if (numberEnd < in_.size() && in_[numberEnd] == '-') ++numberEnd;
        while (numberEnd < in_.size() && QChar::isDigit(uchar(in_[numberEnd]))) ++numberEnd;
        bool hasParam = false;
        const int param = in_.mid(end, numberEnd - end).toInt(&hasParam);
        pos_ = numberEnd;
        // One space ends a control word and is consumed, not text.
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        // Flushed before apply so that text gathered before the word keeps the formatting it had.
        flush();
        apply(word, hasParam, param);
    }

    void apply(const QByteArray &word, bool hasParam, int param)
    {
        // "\b" and "\b1" turn a toggle on, "\b0" turns it off.
        const bool on = !hasParam || param != 0;
        if (starGroup_) {
            starGroup_ = false;
            if (!settingsGroup(word)) lossy_ = true;
        }
        if (state_.destination == Destination::Text && unkeptContent(word)) lossy_ = true;
        if (word == "fonttbl") {
            state_.destination = Destination::FontTable;
        } else if (word == "colortbl") {
            state_.destination = Destination::ColourTable;
        } else if (word == "stylesheet" || word == "info" || word == "pict" || word == "header"
                   || word == "footer" || word == "object" || word == "listtable" || word == "listoverridetable"
                   || word == "generator" || word == "themedata" || word == "latentstyles") {
            state_.destination = Destination::Skip;
        } else if (word == "ansicpg" && hasParam) {
            const QByteArray name = codePageCodec(param);
            if (decoderExists(name)) codec_ = name;
        } else if (word == "u" && hasParam) {
            // A Unicode character, also in a font name; its stand-ins follow.
            addText(QString(QChar(ushort(param < 0 ? param + 65536 : param))));
            skip_ = state_.skipAfterUnicode;
        } else if (word == "uc" && hasParam) {
            state_.skipAfterUnicode = param;
        } else if (state_.destination == Destination::FontTable) {
            if (word == "f" && hasParam) {
                currentFont_ = param;
                // Clears the codec of a redefined font number so it does not keep the earlier
                // entry's.
                fontCodecs_.remove(param);
            }
            // The font's text is in its character set's code page.
            if (word == "fcharset" && hasParam) {
                const QByteArray name = charsetCodec(param);
                if (decoderExists(name)) fontCodecs_.insert(currentFont_, name);
            }
            if (word == "cpg" && hasParam) {
                const QByteArray name = codePageCodec(param);
                if (decoderExists(name)) fontCodecs_.insert(currentFont_, name);
            }
        } else if (state_.destination == Destination::ColourTable) {
            // The components add up until the ";" that appends the entry in addText.
            if (word == "red") colour_[0] = param;
            if (word == "green") colour_[1] = param;
            if (word == "blue") colour_[2] = param;
        } else if (word == "par") {
            newParagraph();
        } else if (word == "line") {
            addText(QString(QChar(0x2028)));
        } else if (word == "tab") {
            addText(QStringLiteral("\t"));
        } else if (word == "cell" || word == "nestcell") {
            addText(QStringLiteral("\t"));
        } else if (word == "row" || word == "nestrow") {
            newParagraph();
        } else if (word == "b" || word == "ab") {
            state_.bold = on;
        } else if (word == "i" || word == "ai") {
            state_.italic = on;
        } else if (word == "ul" || word == "aul") {
            state_.underline = on;
        } else if (word == "ulnone" || word == "aulnone") {
            state_.underline = false;
        } else if (word == "f" && hasParam) {
            state_.font = param;
        } else if (word == "deff" && hasParam) {
            defaultFont_ = param;
        } else if (word == "fs" && hasParam) {
            state_.halfPoints = param;
        } else if (word == "cf" && hasParam) {
            state_.colour = param;
        } else if (word == "plain") {
            // Resets to the same defaults as a new State.
            state_.bold = state_.italic = state_.underline = false;
            state_.font = -1;
            state_.halfPoints = 24;
            state_.colour = 0;
        }
    }

    // Plain characters gathered so far, read in the file's code page.
    void flush()
    {
        if (pending_.isEmpty()) return;
        QByteArray bytes = pending_;
        pending_.clear();
        if (skip_ > 0) {
            const int dropped = std::min<int>(skip_, bytes.size());
            bytes.remove(0, dropped);
            skip_ -= dropped;
        }
        // The font's code page, else the file's.
        const int font = state_.destination == Destination::FontTable ? currentFont_
                         : state_.font < 0                            ? defaultFont_
                                                                      : state_.font;
        const QByteArray codec = fontCodecs_.value(font, codec_);
        QString text;
        if (!codec.isEmpty()) {
            QStringDecoder decoder(codec.constData());
            text = decoder.decode(bytes);
        } else {
            // Without a codec each byte becomes the character with the same code.
            text = QString::fromLatin1(bytes);
        }
        addText(text);
    }

    void addText(const QString &text)
    {
        if (text.isEmpty()) return;
        switch (state_.destination) {
        case Destination::Skip: return;
        case Destination::FontTable: {
            // "name;" ends a font's entry.
            for (const QChar ch : text) {
                if (ch == QLatin1Char(';')) {
                    // Names are kept by font number; a later entry with the same number replaces
                    // the earlier one.
                    fonts_.insert(currentFont_, fontName_.trimmed());
                    fontName_.clear();
                } else {
                    fontName_ += ch;
                }
            }
            return;
        }
        case Destination::ColourTable:
            for (const QChar ch : text)
                if (ch == QLatin1Char(';')) {
                    // The first ";" of "{\colortbl ;" appends the automatic entry 0 as black.
                    colours_ << colour_;
                    colour_ = {0, 0, 0};
                }
            return;
        case Destination::Text: break;
        }
        Run run;
        run.bold = state_.bold;
        run.italic = state_.italic;
        run.underline = state_.underline;
        run.font = fonts_.value(state_.font < 0 ? defaultFont_ : state_.font);
        run.halfPoints = state_.halfPoints;
        // Entry 0 of the colour table is the automatic colour (black).
        if (state_.colour > 0 && state_.colour < colours_.size()) {
            const auto &c = colours_[state_.colour];
            run.red = c[0];
            run.green = c[1];
            run.blue = c[2];
        }
        characters_ += text.size();
        Paragraph &paragraph = document_.last();
        // Text in the same style as the last run is joined to it, so a paragraph holds one run per
        // change of style.
        if (!paragraph.isEmpty() && paragraph.last().sameStyle(run)) {
            paragraph.last().text += text;
        } else {
            run.text = text;
            paragraph.append(run);
        }
    }

    // A font entry written without its closing ";" ends with its group.
    void endGroupEntry()
    {
        // Only a name with more than white space is kept.
        if (state_.destination == Destination::FontTable && !fontName_.trimmed().isEmpty()) {
            fonts_.insert(currentFont_, fontName_.trimmed());
            fontName_.clear();
        }
    }

    void newParagraph()
    {
        // A \par or row inside the font table, colour table or a skipped group adds no paragraph.
        if (state_.destination == Destination::Text) document_.append(Paragraph());
    }

    const QByteArray in_;
    const int maxParagraphs_, maxCharacters_;
    qint64 characters_ = 0;
    bool beyond_ = false;
    bool lossy_ = false;
    int pos_ = 0;
    QByteArray pending_;
    int skip_ = 0;
    QByteArray codec_;
    QMap<int, QByteArray> fontCodecs_;  // by font number
    bool starGroup_ = false;
    State state_;
    QVector<State> stack_;
    QMap<int, QString> fonts_;
    int currentFont_ = 0;
    int defaultFont_ = 0;
    QString fontName_;
    QVector<std::array<int, 3>> colours_;
    std::array<int, 3> colour_{0, 0, 0};
    Document document_;
};

}  // namespace

// reading is optional; when given it receives both flags, even when the read failed.
std::optional<Document> read(const QByteArray &bytes, int maxParagraphs, int maxCharacters, Reading *reading)
{
    Reader reader(bytes, maxParagraphs, maxCharacters);
    std::optional<Document> document = reader.run();
    if (reading) {
        reading->lossy = reader.lossy();
        reading->beyond = reader.beyond();
    }
    return document;
}

// Reads without limits; lossy, when given, receives the flag whether or not the read succeeded.
std::optional<Document> read(const QByteArray &bytes, bool *lossy)
{
    Reader reader(bytes);
    std::optional<Document> document = reader.run();
    if (lossy) *lossy = reader.lossy();
    return document;
}

}  // namespace reports::rtf
