/*
 * Member photo dialog: shows the stored photo of the member whose key is in handoverText, can take
 * a new one through a replaceable capture function, and on save stores the new file as the
 * member's photo. The session carries all the data. showEvent clears handoverFile; btnGetClick
 * puts the member key into handoverKind for the capture call and previews whatever file name the
 * call leaves in handoverFile. btnSaveClick stores handoverFile only when it is non-empty, and
 * otherwise simply accepts.
 */
#include "desk/tf_hyxf_pic.h"

#include "desk/core/deskactions.h"
#include "desk/memberphoto.h"

#include "app/core/session.h"
#include "members/tf_hygl_pic.h"
#include "ui/action.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace desk {

namespace {
const QSize photoSize(320, 240);
}

// The function is a function-local static, so a replacement assigned through the returned
// reference applies to every dialog, and an empty function hides the capture button.
std::function<void(QWidget *)> &TF_Hyxf_Pic::captureDialog()
{
    // The member photo dialog: the camera, or a picture file.
    static std::function<void(QWidget *)> dialog = [](QWidget *parent) {
        app::Session &s = app::session();
        s.handoverFile = members::takeMemberPhoto(parent, s.handoverKind);
    };
    return dialog;
}

TF_Hyxf_Pic::TF_Hyxf_Pic(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hyxf_Pic"));
    setWindowTitle(QStringLiteral("会员照片"));
    photo = new QLabel(this);
    photo->setObjectName(QStringLiteral("photo"));
    photo->setFixedSize(photoSize);
    photo->setAlignment(Qt::AlignCenter);
    photo->setFrameShape(QFrame::StyledPanel);

    btnGet = new QPushButton(QStringLiteral("拍照"), this);
    btnGet->setObjectName(QStringLiteral("btnGet"));
    btnSave = new QPushButton(QStringLiteral("保存"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    connect(btnGet, &QPushButton::clicked, this, &TF_Hyxf_Pic::btnGetClick);
    connect(btnSave, &QPushButton::clicked, this, &TF_Hyxf_Pic::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnGet);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(photo, 0, Qt::AlignCenter);
    layout->addLayout(buttons);
}

void TF_Hyxf_Pic::showPhoto(const QString &file)
{
    const QString path = photoPath(file);
    QPixmap picture;
    // An empty or missing path leaves picture null, as does a file that cannot be decoded, and the
    // placeholder is shown instead.
    if (!path.isEmpty() && QFileInfo::exists(path)) picture.load(path);
    photo->setPixmap(picture.isNull() ? noPhotoPicture(photoSize)
                                      : picture.scaled(photoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TF_Hyxf_Pic::showEvent(QShowEvent *event)
{
    // Clearing the file here means a photo taken during an earlier showing is never saved by this
    // one.
    app::session().handoverFile.clear();
    // Visibility is recomputed on every show, so a capture function set after construction takes
    // effect at the next showing.
    btnGet->setVisible(bool(captureDialog()));
    // The area is cleared first, so a lookup that fails inside runAction leaves it empty rather
    // than showing the last member's photo.
    photo->clear();
    ui::runAction(this, [&] { showPhoto(memberPhoto(app::session().handoverText)); });
    ui::BaseDialog::showEvent(event);
}

void TF_Hyxf_Pic::btnGetClick()
{
    if (!captureDialog()) return;
    app::Session &s = app::session();
    // handoverKind holds the member key only for the duration of the capture call and is cleared
    // right after it.
    s.handoverKind = s.handoverText;
    captureDialog()(this);
    // The preview changes only when the capture left a file name.
    if (!s.handoverFile.isEmpty()) showPhoto(s.handoverFile);
    s.handoverKind.clear();
}

void TF_Hyxf_Pic::btnSaveClick()
{
    const app::Session &s = app::session();
    // A failed store keeps the dialog open. With no new file, the dialog accepts without writing
    // anything.
    if (!s.handoverFile.isEmpty() && !ui::runAction(this, [&] { setMemberPhoto(s.handoverText, s.handoverFile); }))
        return;
    accept();
}

}  // namespace desk
