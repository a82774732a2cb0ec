/*
 * Builds member photo paths under the picture folder next to the executable, and draws a grey
 * placeholder with centred text for members without a photo.
 */
#include "desk/memberphoto.h"

#include <QCoreApplication>
#include <QPainter>

namespace desk {

QString pictureFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/picture"); }

QString photoPath(const QString &fileName)
{
    // An empty hy_pic gives an empty path, not the folder itself.
    if (fileName.isEmpty()) return QString();
    return pictureFolder() + QLatin1Char('/') + fileName;
}

QPixmap noPhotoPicture(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(0xee, 0xee, 0xee));
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x99, 0x99, 0x99));
    // Shrinking by one pixel keeps the right and bottom border lines inside the pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("暂无照片"));
    return pixmap;
}

}  // namespace desk
