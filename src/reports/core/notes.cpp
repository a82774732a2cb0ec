/*
 * Loads and saves the note file kept beside the executable. loadNote reads it as RTF within size,
 * paragraph and character limits, and falls back to plain text. saveNote writes a document through
 * QSaveFile, first copying the previous file to a .bak file when asked.
 */
#include "reports/core/notes.h"

#include "db/clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace reports {
namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // Any open failure gives an empty array rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool beyondLimits(const QStringList &paragraphs, const NoteLimits &limits)
{
    // Three limits are checked: paragraph count, characters in one paragraph, and characters in
    // all. The first one exceeded returns true.
    if (paragraphs.size() > limits.paragraphs) return true;
    qint64 characters = 0;
    for (const QString &p : paragraphs) {
        if (p.size() > limits.paragraphCharacters) return true;
        characters += p.size();
    }
    return characters > limits.characters;
}

QStringList paragraphsOf(const rtf::Document &document)
{
    QStringList paragraphs;
    for (const rtf::Paragraph &p : document) {
        QString text;
        for (const rtf::Run &run : p) text += run.text;
        paragraphs << text;
    }
    return paragraphs;
}

}  // namespace

QString notePath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/note.rtf"); }

NoteContent loadNote(const QString &path, const NoteLimits &limits)
{
    NoteContent content;
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return content;
    content.size = file.size();
    // A file beyond the limit is not even read.
    if (content.size > limits.fileBytes) {
        content.tooLarge = true;
        return content;
    }
    const QByteArray bytes = file.readAll();
    // The reader stops as soon as the text goes beyond the limits.
    rtf::Reading reading;
    // rtf::read gets the paragraph and character limits so it can stop early and set
    // reading.beyond. The paragraphs are still checked here, because the per-paragraph limit is
    // not passed to it.
    if (auto document = rtf::read(bytes, limits.paragraphs, limits.characters, &reading)) {
        if (reading.beyond || beyondLimits(paragraphsOf(*document), limits)) {
            content.tooLarge = true;
            return content;
        }
        content.document = *document;
        // A lossy reading tells the caller to keep the original before saving over it.
        content.keepOriginal = reading.lossy;
        return content;
    }
    // Bytes that rtf::read does not turn into a document are shown as plain text, and the original
    // is always marked to be kept.
    content.plain = true;
    content.keepOriginal = true;
    QStringDecoder utf8(QStringDecoder::Utf8);
    content.plainText = utf8.decode(bytes);
    // Text that is not valid UTF-8 is decoded again with the local 8-bit codec.
    if (utf8.hasError()) content.plainText = QString::fromLocal8Bit(bytes);
    if (beyondLimits(content.plainText.split(QLatin1Char('\n')), limits)) {
        // The whole content is reset, so none of the oversized text is returned; only the size and
        // the flag remain.
        content = NoteContent();
        content.size = bytes.size();
        content.tooLarge = true;
    }
    return content;
}

QString keepOriginalNote(const QString &path)
{
    if (!QFile::exists(path)) return QString();
    const QString backup = path + QStringLiteral(".bak");
    if (QFile::exists(backup)) {
        // An identical backup already holds this original, so nothing is copied.
        if (fileBytes(backup) == fileBytes(path)) return QString();
        // An earlier original is kept under the moment it was replaced.
        const QString earlier = path + QLatin1Char('.')
                                + db::Clock::now().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".bak");
        // QFile::copy does not overwrite an existing file, so the old backup is moved aside first.
        if (!QFile::rename(backup, earlier)) return QStringLiteral("无法保留原便签文件：") + backup;
    }
    if (!QFile::copy(path, backup)) return QStringLiteral("无法保留原便签文件：") + backup;
    return QString();
}

QString saveNote(const QString &path, const rtf::Document &document, bool keepOriginal)
{
    if (keepOriginal) {
        const QString failure = keepOriginalNote(path);
        if (!failure.isEmpty()) return failure;
    }
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves the old note in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("无法保存便签文件：") + file.errorString();
    file.write(rtf::write(document));
    if (!file.commit()) return QStringLiteral("无法保存便签文件：") + file.errorString();
    return QString();
}

}  // namespace reports
