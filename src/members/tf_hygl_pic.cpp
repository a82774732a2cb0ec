#include "members/tf_hygl_pic.h"

#include "members/core/memberrecords.h"
#include "members/core/photos.h"

#include "app/core/session.h"
#include "ui/action.h"
#include "ui/messages.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace members {

namespace {

class NoCamera : public Camera {
public:
    bool available() const override { return false; }
    QString unavailableText() const override
    {
        return QStringLiteral("没有找到摄像头，可以点击“选择”使用照片文件。");
    }
    QWidget *preview(QWidget *) override { return nullptr; }
    QImage grab() override { return QImage(); }
};

const QSize pictureSize(240, 300);

}  // namespace

std::function<std::unique_ptr<Camera>()> &cameraFactory()
{
    static std::function<std::unique_ptr<Camera>()> factory = [] { return std::make_unique<NoCamera>(); };
    return factory;
}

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
    (new QVBoxLayout(previewArea))->addWidget(cameraNote);
    btnGet = ui::button(QStringLiteral("拍照"), QStringLiteral("btnGet"));
    btnSele = ui::button(QStringLiteral("选择"), QStringLiteral("btnSele"));
    btnSave = ui::button(QStringLiteral("保存"), QStringLiteral("btnSave"));
    btnClear = ui::button(QStringLiteral("清除"), QStringLiteral("btnClear"));
    btnExit = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit"));
    chkPp = ui::named(new QCheckBox(QStringLiteral("平铺")), "chkPp");
    chkPp->setChecked(true);

    auto *pictures = new QHBoxLayout;
    pictures->addWidget(Image_Pic);
    pictures->addWidget(previewArea);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkPp);
    buttons->addStretch();
    for (QPushButton *b : {btnGet, btnSele, btnSave, btnClear, btnExit}) buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pictures);
    layout->addLayout(buttons);

    connect(btnGet, &QPushButton::clicked, this, &TF_Hygl_Pic::btnGetClick);
    connect(btnSele, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("选择照片"), QString(),
                                                          QStringLiteral("照片 (*.bmp *.jpg *.gif)"));
        if (!path.isEmpty()) chooseFile(path);
    });
    connect(btnSave, &QPushButton::clicked, this, &TF_Hygl_Pic::btnSaveClick);
    connect(btnClear, &QPushButton::clicked, this, &TF_Hygl_Pic::btnClearClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkPp, &QCheckBox::toggled, this, &TF_Hygl_Pic::showPicture);
}

TF_Hygl_Pic::~TF_Hygl_Pic() = default;

void TF_Hygl_Pic::prepare()
{
    if (folder_.isEmpty()) folder_ = pictureFolder();
    base_ = app::session().handoverKind;
    app::session().handoverFile.clear();
    extension_ = QStringLiteral(".jpg");
    chosenFile_.clear();
    taken_ = false;
    picture_ = QImage();
    const QString earlier = QDir(folder_).filePath(photoFileName(base_));
    if (QFileInfo::exists(earlier)) picture_.load(earlier);
    chkPp->setChecked(true);
    showPicture();

    // The camera is opened afresh each time and let go when the dialog closes.
    delete cameraPreview_;
    cameraPreview_ = nullptr;
    camera_ = cameraFactory() ? cameraFactory()() : nullptr;
    const bool live = camera_ && camera_->available();
    cameraNote->setVisible(!live);
    cameraNote->setText(camera_ && !live ? camera_->unavailableText() : QString());
    if (live) {
        cameraPreview_ = camera_->preview(previewArea);
        if (cameraPreview_) previewArea->layout()->addWidget(cameraPreview_);
    }
}

void TF_Hygl_Pic::showPicture()
{
    if (picture_.isNull()) {
        Image_Pic->clear();
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(picture_);
    Image_Pic->setPixmap(chkPp->isChecked() ? pixmap.scaled(Image_Pic->size(), Qt::IgnoreAspectRatio,
                                                            Qt::SmoothTransformation)
                                            : pixmap);
}

void TF_Hygl_Pic::btnGetClick()
{
    if (!camera_ || !camera_->available()) return;
    const QImage frame = camera_->grab();
    if (frame.isNull()) return;
    picture_ = frame;
    chosenFile_.clear();
    extension_ = QStringLiteral(".jpg");
    taken_ = true;
    showPicture();
}

void TF_Hygl_Pic::chooseFile(const QString &path)
{
    QImage image(path);
    if (image.isNull() || !isPictureFile(path)) {
        ui::showInfo(QStringLiteral("选择的文件不是照片文件！"), this);
        return;
    }
    picture_ = image;
    chosenFile_ = path;
    taken_ = false;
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
        picture_.save(&buffer, "JPG", 90);
    } else if (!chosenFile_.isEmpty()) {
        name = photoFileName(base_, chosenFile_);
        QFile file(chosenFile_);
        if (!file.open(QIODevice::ReadOnly)) {
            ui::showInfo(QStringLiteral("照片不能读取：") + file.errorString(), this);
            return;
        }
        bytes = file.readAll();
    }
    if (!name.isEmpty()) {
        const QString failure = storePhoto(folder_, name, bytes);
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
    if (!removePhoto(folder_, base_ + extension_)) ui::showInfo(QStringLiteral("照片文件不能删除！"), this);
}

QString takeMemberPhoto(QWidget *parent, const QString &base)
{
    static QPointer<TF_Hygl_Pic> screen;
    TF_Hygl_Pic *dialog = ui::keptScreen(screen, parent);
    app::Session &s = app::session();
    s.handoverKind = base;
    dialog->prepare();
    dialog->exec();
    const QString file = s.handoverFile;
    s.handoverKind.clear();
    return file;
}

}  // namespace members
