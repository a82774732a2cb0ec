#include "members/camera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QFile>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

namespace members {

namespace {

// The live picture is redrawn at most every 66 ms, whatever rate the camera
// delivers at.
constexpr int previewMilliseconds = 66;

// A camera of the PC reached through Qt Multimedia: the camera feeds a video
// sink, which keeps the newest frame for the preview and for "拍照". The
// camera's own frame size is used (its default format).
class MultimediaCamera : public Camera {
public:
    MultimediaCamera()
    {
        // Cameras plugged in or out: a connected camera that is no longer
        // listed is lost.
        connect(&devices_, &QMediaDevices::videoInputsChanged, this, &MultimediaCamera::checkPresent);
        // Where no device monitor reports the change, a V4L2 camera's device
        // node going away tells.
        presence_.setInterval(1000);
        connect(&presence_, &QTimer::timeout, this, &MultimediaCamera::checkPresent);
    }
    ~MultimediaCamera() override { stop(); }

    QList<CameraDevice> devices() const override
    {
        QList<CameraDevice> result;
        const QCameraDevice first = QMediaDevices::defaultVideoInput();
        if (!first.isNull()) result.append(describe(first));
        for (const QCameraDevice &device : QMediaDevices::videoInputs())
            if (device.id() != first.id()) result.append(describe(device));
        return result;
    }

    bool start(const QString &id) override
    {
        stop();
        QCameraDevice chosen;
        if (id.isEmpty()) chosen = QMediaDevices::defaultVideoInput();
        for (const QCameraDevice &device : QMediaDevices::videoInputs())
            if (!id.isEmpty() && QString::fromUtf8(device.id()) == id) chosen = device;
        if (chosen.isNull()) {
            why_ = noCameraText();
            return false;
        }
        camera_ = new QCamera(chosen, this);
        session_ = new QMediaCaptureSession(this);
        sink_ = new QVideoSink(this);
        session_->setCamera(camera_);
        session_->setVideoSink(sink_);
        // The sink may report from the engine's own thread; the frame is
        // kept on this one.
        connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            if (!camera_) return;
            frame_ = frame;
            ++frameCount_;
        });
        connect(camera_, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString &text) {
            if (error != QCamera::NoError) loseCamera(text);
        });
        camera_->start();
        presence_.start();
        if (camera_->error() != QCamera::NoError) {
            why_ = QStringLiteral("摄像头不能打开，可以点击“选择”使用照片文件。\n") + camera_->errorString();
            stop();
            return false;
        }
        why_.clear();
        return true;
    }

    void stop() override
    {
        presence_.stop();
        if (!camera_) return;
        // Stop the picture, then disconnect: the session lets the camera go
        // before both are deleted (later, as this may run inside one of
        // their signals).
        camera_->disconnect(this);
        sink_->disconnect(this);
        camera_->stop();
        session_->setCamera(nullptr);
        session_->setVideoSink(nullptr);
        camera_->deleteLater();
        session_->deleteLater();
        sink_->deleteLater();
        camera_ = nullptr;
        session_ = nullptr;
        sink_ = nullptr;
        frame_ = QVideoFrame();
    }

    bool available() const override { return camera_ != nullptr; }
    QString unavailableText() const override { return why_.isEmpty() ? noCameraText() : why_; }

    QWidget *preview(QWidget *parent) override;

    QImage grab() override
    {
        checkPresent();
        if (!camera_ || !frame_.isValid()) return QImage();
        return fitCameraPhoto(frame_.toImage().convertToFormat(QImage::Format_RGB32));
    }

    // The newest frame, as a picture, when it is newer than seen.
    QImage frameAfter(quint64 &seen) const
    {
        if (!camera_ || seen == frameCount_ || !frame_.isValid()) return QImage();
        seen = frameCount_;
        return frame_.toImage();
    }

private:
    static CameraDevice describe(const QCameraDevice &device)
    {
        return {QString::fromUtf8(device.id()), device.description()};
    }

    // A connected camera that is no longer listed, or whose device node is
    // gone, is lost.
    void checkPresent()
    {
        if (!camera_) return;
        const QByteArray id = camera_->cameraDevice().id();
        bool listed = false;
        for (const QCameraDevice &device : QMediaDevices::videoInputs()) listed = listed || device.id() == id;
        if (!listed || (id.startsWith("/dev/") && !QFile::exists(QString::fromLocal8Bit(id)))) loseCamera(QString());
    }

    void loseCamera(const QString &text)
    {
        if (!camera_) return;
        stop();
        why_ = cameraLostText(text);
        emit lost(text);
    }

    QMediaDevices devices_;
    QTimer presence_;
    QCamera *camera_ = nullptr;
    QMediaCaptureSession *session_ = nullptr;
    QVideoSink *sink_ = nullptr;
    QVideoFrame frame_;
    quint64 frameCount_ = 0;
    QString why_;
};

// The live picture: the camera's newest frame, fitted into the widget.
class CameraPreview : public QWidget {
public:
    CameraPreview(MultimediaCamera *camera, QWidget *parent) : QWidget(parent), camera_(camera)
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            if (!camera_) return;
            const QImage frame = camera_->frameAfter(seen_);
            if (frame.isNull()) return;
            picture_ = frame.scaled(size(), Qt::KeepAspectRatio, Qt::FastTransformation);
            update();
        });
        timer->start(previewMilliseconds);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (picture_.isNull() || !camera_ || !camera_->available()) return;
        painter.drawImage((width() - picture_.width()) / 2, (height() - picture_.height()) / 2, picture_);
    }

private:
    QPointer<MultimediaCamera> camera_;
    quint64 seen_ = 0;
    QImage picture_;
};

QWidget *MultimediaCamera::preview(QWidget *parent)
{
    if (!camera_) return nullptr;
    return new CameraPreview(this, parent);
}

}  // namespace

std::unique_ptr<Camera> multimediaCamera() { return std::make_unique<MultimediaCamera>(); }

std::function<std::unique_ptr<Camera>()> &cameraFactory()
{
    static std::function<std::unique_ptr<Camera>()> factory = multimediaCamera;
    return factory;
}

}  // namespace members
