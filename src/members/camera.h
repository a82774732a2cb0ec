#pragma once
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace members {

// One video camera of this PC: the key it is chosen and remembered by, and
// the name the operator sees.
struct CameraDevice {
    QString id;
    QString name;
};

// The largest photo stored from a camera; bigger frames are scaled down.
inline constexpr QSize largestCameraPhoto(1280, 960);

// A video camera as the photo dialog uses it: connect to one of the PC's
// cameras, show its live picture, take one frame on demand, let it go.
class Camera : public QObject {
    Q_OBJECT
public:
    ~Camera() override = default;

    // The cameras that can be chosen, the default first; empty when there
    // is none.
    virtual QList<CameraDevice> devices() const = 0;
    // Connects to the camera (an id from devices(), or empty for the first)
    // and starts its live picture. False when it cannot be reached; then
    // unavailableText() says why.
    virtual bool start(const QString &id) = 0;
    // Stops the live picture and lets the camera go; start() may follow.
    virtual void stop() = 0;
    // True while connected and not lost.
    virtual bool available() const = 0;
    // Why the camera cannot be used, for the operator.
    virtual QString unavailableText() const = 0;
    // The live picture, shown beside the photo (the caller owns it); null
    // for none. Valid until stop().
    virtual QWidget *preview(QWidget *parent) = 0;
    // The current frame, at most largestCameraPhoto(); a null image when
    // none could be taken.
    virtual QImage grab() = 0;

signals:
    // The connected camera is gone (unplugged, or it failed); the camera is
    // no longer available. why: the multimedia engine's text, or empty.
    void lost(const QString &why);
};

// What the photo dialog says when no camera can be reached, and when the
// connected one is lost (why: the engine's text, or empty).
QString noCameraText();
QString cameraLostText(const QString &why);

// A frame scaled down, keeping its proportions, to fit largestCameraPhoto().
QImage fitCameraPhoto(const QImage &frame);

// What every photo dialog opens: by default the PC's cameras through Qt
// Multimedia.
std::function<std::unique_ptr<Camera>()> &cameraFactory();

// The PC's cameras through Qt Multimedia.
std::unique_ptr<Camera> multimediaCamera();

}  // namespace members
