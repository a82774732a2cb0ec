/*
 * Keeps member photo files in one folder. Names are a base plus a lower-case extension. Writes go
 * through QSaveFile, so a half-written photo never replaces the stored one. adoptPhoto renames a
 * file saved under a temporary base to the member's running number and records the name in
 * cy_hyxx. Each function returns its outcome as a text or flag instead of throwing.
 */
#include "members/core/photos.h"

#include "db/sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace members {

bool isPictureFile(const QString &path)
{
    // The suffix is lowered, so "PHOTO.JPG" matches; only these three exact extensions pass, so
    // ".jpeg" does not.
    const QString ext = QFileInfo(path).suffix().toLower();
    return ext == QLatin1String("bmp") || ext == QLatin1String("jpg") || ext == QLatin1String("gif");
}

QString photoFileName(const QString &base, const QString &chosenFile)
{
    // For example, base "1005" gives "1005.jpg", and with chosenFile "a.BMP" it gives "1005.bmp".
    if (chosenFile.isEmpty()) return base + QStringLiteral(".jpg");
    return base + QLatin1Char('.') + QFileInfo(chosenFile).suffix().toLower();
}

QString storePhoto(const QString &folder, const QString &fileName, const QByteArray &bytes)
{
    if (!QDir().mkpath(folder)) return QStringLiteral("照片文件夹不能建立：") + folder;
    QSaveFile file(QDir(folder).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("照片不能保存：") + file.errorString();
    // A short write cancels the save, so the earlier photo under that name stays as it was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return QStringLiteral("照片不能保存：") + file.errorString();
    }
    if (!file.commit()) return QStringLiteral("照片不能保存：") + file.errorString();
    return QString();
}

bool removePhoto(const QString &folder, const QString &fileName)
{
    const QString path = QDir(folder).filePath(fileName);
    // A file that is already gone counts as removed, so a repeated call still returns true.
    return !QFile::exists(path) || QFile::remove(path);
}

QString adoptPhoto(const QString &folder, const QString &fileName, const QString &hySn)
{
    const QDir dir(folder);
    const QString name = hySn + QLatin1Char('.') + QFileInfo(fileName).suffix().toLower();
    // When fileName already is the running-number name, nothing is renamed and only hy_pic is
    // written.
    if (name != fileName) {
        // An existing file under the target name is removed first. A failure here or in the rename
        // returns "" before cy_hyxx is touched.
        if (QFile::exists(dir.filePath(name)) && !QFile::remove(dir.filePath(name))) return QString();
        if (!QFile::rename(dir.filePath(fileName), dir.filePath(name))) return QString();
    }
    db::Transaction transaction;
    db::execSql(QStringLiteral("update cy_hyxx set hy_pic=? where hy_sn=?"), {name, hySn});
    transaction.commit();
    return name;
}

}  // namespace members
