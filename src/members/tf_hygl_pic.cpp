/*
 * Takes, chooses, stores and clears one member photo. takeMemberPhoto puts the base name into the
 * session; prepare reads it, shows the photo already stored under it and connects a camera. The
 * buttons then replace the picture in memory, and only 保存 writes it through storePhoto and hands
 * the stored name back through the session. camera_ owns the camera and previewArea holds its live
 * picture; both are let go whenever the dialog closes. The last camera used is remembered in an
 * ini settings file.
 */
#include "members/tf_hygl_pic.h"

#include "members/core/memberrecords.h"
#include "members/core/photos.h"

#include "app/core/session.h"
#include "ui/action.h"
#include "ui/messages.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace members {

namespace {

// The photo box and the live preview share this size, and a tiled photo is stretched to it.
const QSize pictureSize(240, 300);
const QString cameraKey = QStringLiteral("camera/device");

}  // namespace

TF_Hygl_Pic::TF_Hygl_Pic(QWidget *parent) : ui::BaseDialog(parent)
{
    setWindowTitle(QStringLiteral("采集照片"));
    Image_Pic = ui::named(new QLabel, "Image_Pic");
    Image_Pic->setFixedSize(pictureSize);
    Image_Pic->setFrameShape(QFrame::Box);
    Image_Pic->setAlignment(Qt::AlignCenter);
    previewArea = ui::named(new QWidget, "previewArea");
    previewArea->setFixedSize(pictureSize);
    cameraNote = ui::named(new QLabel(previewArea), "cameraNote");
    cameraNote->setWordWrap(true);
    cameraNote->setAlignment(Qt::AlignCenter);
    auto *previewLayout = new QVBoxLayout(previewArea);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(cameraNote);
    btnGet = ui::button(QStringLiteral("拍照"), QStringLiteral("btnGet"));
    btnSele = ui::button(QStringLiteral("选择"), QStringLiteral("btnSele"));
    btnSave = ui::button(QStringLiteral("保存"), QStringLiteral("btnSave"));
    btnClear = ui::button(QStringLiteral("清除"), QStringLiteral("btnClear"));
    btnExit = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit"));
    chkPp = ui::named(new QCheckBox(QStringLiteral("平铺")), "chkPp");
    chkPp->setChecked(true);
    comCamera = ui::named(new QComboBox, "comCamera");
    comCamera->setMaximumWidth(pictureSize.width());
    comCamera->setVisible(false);

    auto *camera = new QVBoxLayout;
    camera->addWidget(previewArea);
    camera->addWidget(comCamera);
    camera->addStretch();
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(Image_Pic, 0, Qt::AlignTop);
    pictures->addLayout(camera);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkPp);
    buttons->addStretch();
    for (QPushButton *b : {btnGet, btnSele, btnSave, btnClear, btnExit}) buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pictures);
    layout->addLayout(buttons);

    connect(btnGet, &QPushButton::clicked, this, &TF_Hygl_Pic::btnGetClick);
    // The dialog's filter offers bmp, jpg and gif, but chooseFile still checks the file itself. A
    // cancelled dialog returns an empty path, which is ignored.
    connect(btnSele, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("选择照片"), QString(),
                                                          QStringLiteral("照片 (*.bmp *.jpg *.gif)"));
        if (!path.isEmpty()) chooseFile(path);
    });
    connect(btnSave, &QPushButton::clicked, this, &TF_Hygl_Pic::btnSaveClick);
    connect(btnClear, &QPushButton::clicked, this, &TF_Hygl_Pic::btnClearClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkPp, &QCheckBox::toggled, this, &TF_Hygl_Pic::showPicture);
    // Another camera chosen: it replaces the one shown and is remembered.
    connect(comCamera, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        // activated fires only for the operator's pick, so filling the list in prepare or
        // cameraLost never rewrites the setting.
        const QString id = comCamera->itemData(index).toString();
        QSettings settings(settingsFile_, QSettings::IniFormat);
        settings.setValue(cameraKey, id);
        startCamera(id);
    });
}

// The camera is let go here as well as in done, for a dialog destroyed without being closed.
TF_Hygl_Pic::~TF_Hygl_Pic() { releaseCamera(); }

void TF_Hygl_Pic::prepare()
{
    if (folder_.isEmpty()) folder_ = pictureFolder();
    base_ = app::session().handoverKind;
    // Cleared first, so leaving without saving hands back an empty name.
    app::session().handoverFile.clear();
    extension_ = QStringLiteral(".jpg");
    chosenFile_.clear();
    taken_ = false;
    picture_ = QImage();
    const QString earlier = QDir(folder_).filePath(photoFileName(base_));
    // The earlier photo is looked up under the name photoFileName gives for the base alone.
    if (QFileInfo::exists(earlier)) picture_.load(earlier);
    chkPp->setChecked(true);
    showPicture();

    // The camera is connected afresh each time and let go when the dialog
    // closes: the remembered one when it is still there, else the first.
    releaseCamera();
    if (settingsFile_.isEmpty())
        settingsFile_ = QCoreApplication::applicationDirPath() + QStringLiteral("/data/club.ini");
    // Without a camera factory camera_ stays null; startCamera then shows noCameraText and 拍照 does
    // nothing.
    camera_ = cameraFactory() ? cameraFactory()() : nullptr;
    if (camera_) connect(camera_.get(), &Camera::lost, this, &TF_Hygl_Pic::cameraLost);
    fillCameraChoice();
    const QString remembered = QSettings(settingsFile_, QSettings::IniFormat).value(cameraKey).toString();
    int index = comCamera->findData(remembered);
    if (index < 0) index = 0;
    // A remembered camera that is gone falls back to the first entry. With no camera, the box has
    // no selection and startCamera gets an empty id.
    comCamera->setCurrentIndex(comCamera->count() ? index : -1);
    comCamera->setVisible(comCamera->count() > 1);
    startCamera(comCamera->currentData().toString());
}

void TF_Hygl_Pic::fillCameraChoice()
{
    comCamera->clear();
    if (!camera_) return;
    // Each entry keeps the device id as its data; that id is what the settings store and what
    // startCamera receives.
    for (const CameraDevice &device : camera_->devices()) comCamera->addItem(device.name, device.id);
}

void TF_Hygl_Pic::startCamera(const QString &id)
{
    // The previous preview is destroyed before the next start, so the preview area never holds
    // two.
    delete cameraPreview_;
    cameraPreview_ = nullptr;
    const bool live = camera_ && camera_->start(id);
    cameraNote->setVisible(!live);
    // The note shows the camera's own reason when a camera exists but cannot start, and
    // noCameraText when there is no camera at all.
    cameraNote->setText(live ? QString() : camera_ ? camera_->unavailableText() : noCameraText());
    if (live) {
        cameraPreview_ = camera_->preview(previewArea);
        if (cameraPreview_) previewArea->layout()->addWidget(cameraPreview_);
    }
}

// The camera went away while the dialog is open: its picture goes, a note
// says so, and files can still be chosen. The cameras left can be picked.
void TF_Hygl_Pic::cameraLost(const QString &why)
{
    // The preview is hidden at once but deleted later from the event loop, because this slot runs
    // while the camera's lost signal is being emitted.
    if (cameraPreview_) {
        cameraPreview_->hide();
        cameraPreview_->deleteLater();
        cameraPreview_ = nullptr;
    }
    cameraNote->setText(cameraLostText(why));
    cameraNote->setVisible(true);
    fillCameraChoice();
    // With no entry selected, picking any remaining camera, even the only one, triggers activated
    // and restarts it. For that reason the box shows here with a single camera, unlike in prepare.
    comCamera->setCurrentIndex(-1);
    comCamera->setVisible(comCamera->count() > 0);
}

void TF_Hygl_Pic::releaseCamera()
{
    delete cameraPreview_;
    cameraPreview_ = nullptr;
    camera_.reset();
}

void TF_Hygl_Pic::done(int result)
{
    // Every way of closing (保存, 退出 or Esc) lets the camera go, since the dialog itself is kept
    // between uses.
    releaseCamera();
    ui::BaseDialog::done(result);
}

void TF_Hygl_Pic::showPicture()
{
    if (picture_.isNull()) {
        Image_Pic->clear();
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(picture_);
    // The picture is stretched to the box, ignoring its aspect ratio, when 平铺 is ticked; otherwise
    // it is shown at its own size.
    Image_Pic->setPixmap(chkPp->isChecked() ? pixmap.scaled(Image_Pic->size(), Qt::IgnoreAspectRatio,
                                                            Qt::SmoothTransformation)
                                            : pixmap);
}

void TF_Hygl_Pic::btnGetClick()
{
    // Without a working camera or a grabbed frame, nothing changes and no message is shown.
    if (!camera_ || !camera_->available()) return;
    const QImage frame = camera_->grab();
    if (frame.isNull()) return;
    picture_ = fitCameraPhoto(frame);
    // A taken picture replaces any chosen file; it is saved as JPEG, hence the extension.
    chosenFile_.clear();
    extension_ = QStringLiteral(".jpg");
    taken_ = true;
    showPicture();
}

void TF_Hygl_Pic::chooseFile(const QString &path)
{
    QImage image(path);
    // The file must both decode as an image and pass isPictureFile.
    if (image.isNull() || !isPictureFile(path)) {
        ui::showInfo(QStringLiteral("选择的文件不是照片文件！"), this);
        return;
    }
    picture_ = image;
    chosenFile_ = path;
    taken_ = false;
    // The extension follows the file: "Photo.JPG" gives ".jpg", which btnClearClick later uses.
    extension_ = QLatin1Char('.') + QFileInfo(path).suffix().toLower();
    showPicture();
}

void TF_Hygl_Pic::btnSaveClick()
{
    QString name;
    QByteArray bytes;
    if (taken_) {
        name = photoFileName(base_);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The JPEG writer's own quality.
        picture_.save(&buffer, "JPG");
    } else if (!chosenFile_.isEmpty()) {
        // A chosen file is stored byte for byte, without re-encoding, under a name photoFileName
        // derives from the base and that file.
        name = photoFileName(base_, chosenFile_);
        QFile file(chosenFile_);
        if (!file.open(QIODevice::ReadOnly)) {
            ui::showInfo(QStringLiteral("照片不能读取：") + file.errorString(), this);
            return;
        }
        bytes = file.readAll();
    }
    // With neither a taken picture nor a chosen file, nothing is stored and the dialog still
    // closes, handing back an empty name.
    if (!name.isEmpty()) {
        const QString failure = storePhoto(folder_, name, bytes);
        // storePhoto answers an error text, empty on success; on failure the dialog stays open.
        if (!failure.isEmpty()) {
            ui::showInfo(failure, this);
            return;
        }
        app::session().handoverFile = name;
    }
    accept();
}

void TF_Hygl_Pic::btnClearClick()
{
    picture_ = QImage();
    chosenFile_.clear();
    taken_ = false;
    showPicture();
    // The file removed is the base name plus the last extension: after choosing a .gif it is the
    // base plus ".gif", otherwise ".jpg". This acts on the folder at once.
    if (!removePhoto(folder_, base_ + extension_)) ui::showInfo(QStringLiteral("照片文件不能删除！"), this);
}

QString takeMemberPhoto(QWidget *parent, const QString &base)
{
    // One dialog is kept across calls through the guarded pointer and keptScreen.
    static QPointer<TF_Hygl_Pic> screen;
    TF_Hygl_Pic *dialog = ui::keptScreen(screen, parent);
    app::Session &s = app::session();
    // The base must be in the session before prepare reads it; it is cleared again once the dialog
    // returns.
    s.handoverKind = base;
    dialog->prepare();
    dialog->exec();
    // Empty when the operator left without saving, or saved with no picture shown.
    const QString file = s.handoverFile;
    s.handoverKind.clear();
    return file;
}

}  // namespace members
