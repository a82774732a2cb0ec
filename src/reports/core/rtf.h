#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

// The notepad's file format: rich text (RTF) as the note editor writes it,
// so that the note stays a file other programs open. The writer writes, and
// the reader reads back, exactly what the editor can hold: paragraphs of
// runs of text with bold, italic, underline, font name, size and colour.
// The reader also reads what other programs write around that (groups it
// does not know are skipped, "\'hh" bytes are read in the file's code page).
namespace reports::rtf {

struct Run {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString font;          // family name; empty: the document's first font
    int halfPoints = 24;   // size in half points (12 pt)
    int red = 0, green = 0, blue = 0;

    bool sameStyle(const Run &o) const
    {
        return bold == o.bold && italic == o.italic && underline == o.underline && font == o.font
               && halfPoints == o.halfPoints && red == o.red && green == o.green && blue == o.blue;
    }
};

// A paragraph's runs; an empty paragraph has none.
using Paragraph = QVector<Run>;
using Document = QVector<Paragraph>;

// The document as RTF; text beyond ASCII as "\uN?".
QByteArray write(const Document &document);

// The document of an RTF text; nothing when the bytes are not RTF. Text is
// decoded in the code page of its font's character set ("\fcharset134" is
// GBK), else in the file's ("\ansicpgN"). "\ab", "\ai" and "\aul" (the
// style of the text's associated font, as for Chinese text) read as bold,
// italic and underline. A table's cells are read separated by tabs, one row
// a paragraph. lossy (when given) tells whether the file holds what the
// document cannot keep: tables, pictures, objects, fields, headers and
// footers, footnotes, or groups of a kind the reader does not know.
std::optional<Document> read(const QByteArray &bytes, bool *lossy = nullptr);

// The same, reading no further than maxParagraphs paragraphs or
// maxCharacters characters of text: beyond tells whether the text goes on.
struct Reading {
    bool lossy = false;
    bool beyond = false;
};
std::optional<Document> read(const QByteArray &bytes, int maxParagraphs, int maxCharacters, Reading *reading);

}  // namespace reports::rtf
