#pragma once
#include <QPixmap>
#include <QString>

// Member photos live in the folder "picture" beside the program.
namespace desk {

QString pictureFolder();
// The photo file of the member's hy_pic; empty for none.
QString photoPath(const QString &fileName);
// The picture shown where a member has no photo.
QPixmap noPhotoPicture(const QSize &size);

}  // namespace desk
