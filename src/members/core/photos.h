#pragma once
#include <QByteArray>
#include <QString>

// Member photo files in the picture folder: "base.jpg" for a camera
// picture, "base" + the chosen file's extension in lower case otherwise.
// The base is the member's running number (or the operator's name while a
// new member is being entered).
namespace members {

// The picture files the photo dialog takes: .bmp, .jpg and .gif.
bool isPictureFile(const QString &path);
// The stored name of a photo: base + ".jpg" for the camera (chosenFile
// empty), else base + the chosen file's extension in lower case.
QString photoFileName(const QString &base, const QString &chosenFile = QString());
// Writes the picture's bytes as folder/fileName through a temporary file
// that replaces the earlier photo only once it is complete. Creates the
// folder. Returns an empty text, or what went wrong.
QString storePhoto(const QString &folder, const QString &fileName, const QByteArray &bytes);
// Removes folder/fileName when it exists; true when no such file is left.
bool removePhoto(const QString &folder, const QString &fileName);

// A photo taken for a member not yet stored (base: the operator's name)
// becomes the member's: the file is renamed to the running number with its
// extension, replacing any earlier one, and recorded in cy_hyxx.hy_pic.
// Returns the new file name, or "" when the file could not be renamed.
QString adoptPhoto(const QString &folder, const QString &fileName, const QString &hySn);

}  // namespace members
