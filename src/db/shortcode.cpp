// Short codes: the upper-case initials of a name, typed at the desk to find
// members, staff, goods and classes.
#include "db/routines.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace db {
namespace {

struct PinyinSpan {
    char32_t first;
    int length;
    const char *letters;
};

#include "db/pinyin_initials.inc"

// Letters of the first level of GB2312 (ordered by reading), by code range.
// These ranges decide every character they cover, so that the short codes
// stored so far stay what they are.
struct LetterRange {
    unsigned first, last;
    char letter;
};

constexpr LetterRange kGb2312Letters[] = {
    {0xB0A1, 0xB0C4, 'A'}, {0xB0C5, 0xB2C0, 'B'}, {0xB2C1, 0xB4ED, 'C'}, {0xB4EE, 0xB6E9, 'D'},
    {0xB6EA, 0xB7A1, 'E'}, {0xB7A2, 0xB8C0, 'F'}, {0xB8C1, 0xB9FD, 'G'}, {0xB9FE, 0xBBF6, 'H'},
    {0xBBF7, 0xBFA5, 'J'}, {0xBFA6, 0xC0AB, 'K'}, {0xC0AC, 0xC2E7, 'L'}, {0xC2E8, 0xC4C2, 'M'},
    {0xC4C3, 0xC5B5, 'N'}, {0xC5B6, 0xC5BD, 'O'}, {0xC5BE, 0xC6D9, 'P'}, {0xC6DA, 0xC8BA, 'Q'},
    {0xC8BB, 0xC8F5, 'R'}, {0xC8F6, 0xCBF9, 'S'}, {0xCBFA, 0xCDD9, 'T'}, {0xCDDA, 0xCEF3, 'W'},
    {0xCEF4, 0xD1B8, 'X'}, {0xD1B9, 0xD4D0, 'Y'}, {0xD4D1, 0xD7F9, 'Z'},
};

char gb2312Letter(unsigned code)
{
    for (const LetterRange &range : kGb2312Letters) {
        if (code >= range.first && code <= range.last) return range.letter;
    }
    return 0;
}

char unihanLetter(char32_t cp)
{
    const PinyinSpan *end = std::end(kPinyinSpans);
    const PinyinSpan *span = std::upper_bound(std::begin(kPinyinSpans), end, cp,
                                              [](char32_t c, const PinyinSpan &s) { return c < s.first; });
    if (span == std::begin(kPinyinSpans)) return 0;
    --span;
    if (cp >= span->first + char32_t(span->length)) return 0;
    const char letter = span->letters[cp - span->first];
    return letter == ' ' ? 0 : letter;
}

// Converts single characters to their GBK code through glibc iconv.
class GbkEncoder {
public:
    GbkEncoder() : cd_(iconv_open("GBK", "UTF-8")) {}
    ~GbkEncoder()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    GbkEncoder(const GbkEncoder &) = delete;
    GbkEncoder &operator=(const GbkEncoder &) = delete;

    // The two-byte code of the character, or 0 when GBK has none for it.
    unsigned code(char32_t cp)
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return 0;
        QByteArray in = QString::fromUcs4(&cp, 1).toUtf8();
        char out[8];
        char *inPtr = in.data();
        size_t inLeft = size_t(in.size());
        char *outPtr = out;
        size_t outLeft = sizeof out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1)) return 0;
        if (outPtr - out != 2) return 0;
        return unsigned(static_cast<unsigned char>(out[0])) * 256 + static_cast<unsigned char>(out[1]);
    }

private:
    iconv_t cd_;
};

}  // namespace

QString getShortCode(const QString &text)
{
    QString result;
    GbkEncoder gbk;
    for (char32_t cp : text.toUcs4()) {
        if (cp >= '0' && cp <= '9') {
            result += QChar(cp);
        } else if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z')) {
            result += QChar(cp).toUpper();
        } else if (cp >= 0x80) {
            char letter = gb2312Letter(gbk.code(cp));
            if (!letter) letter = unihanLetter(cp);
            if (letter) result += QLatin1Char(letter);
        }
        // Blanks and other ASCII punctuation give nothing.
    }
    return result;
}

}  // namespace db
