#include "reports/core/notes.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace reports {

QString notePath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/note.rtf"); }

NoteContent loadNote(const QString &path)
{
    NoteContent content;
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return content;
    const QByteArray bytes = file.readAll();
    if (auto document = rtf::read(bytes)) {
        content.document = *document;
        return content;
    }
    content.plain = true;
    QStringDecoder utf8(QStringDecoder::Utf8);
    content.plainText = utf8.decode(bytes);
    if (utf8.hasError()) content.plainText = QString::fromLocal8Bit(bytes);
    return content;
}

QString saveNote(const QString &path, const rtf::Document &document, bool keepOriginal)
{
    if (keepOriginal && QFile::exists(path)) {
        const QString backup = path + QStringLiteral(".bak");
        if (!QFile::exists(backup) && !QFile::copy(path, backup))
            return QStringLiteral("无法保留原便签文件：") + backup;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("无法保存便签文件：") + file.errorString();
    file.write(rtf::write(document));
    if (!file.commit()) return QStringLiteral("无法保存便签文件：") + file.errorString();
    return QString();
}

}  // namespace reports
