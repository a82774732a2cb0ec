/*
 * Builds the photo dialog's camera messages and shrinks frames larger than largestCameraPhoto,
 * keeping their proportions.
 */
#include "members/camera.h"

namespace members {

QString noCameraText() { return QStringLiteral("没有找到摄像头，可以点击“选择”使用照片文件。"); }

QString cameraLostText(const QString &why)
{
    QString text = QStringLiteral("摄像头已断开，可以点击“选择”使用照片文件。");
    if (!why.isEmpty()) text += QLatin1Char('\n') + why;
    return text;
}

QImage fitCameraPhoto(const QImage &frame)
{
    // A 1280x960 frame is returned as it is; a 1920x1080 frame becomes 1280x720, because
    // KeepAspectRatio keeps its 16:9 shape.
    if (frame.width() <= largestCameraPhoto.width() && frame.height() <= largestCameraPhoto.height())
        return frame;
    return frame.scaled(largestCameraPhoto, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace members
