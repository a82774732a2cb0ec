/*
 * Builds and fills the check-in confirmation dialog: the member's photo on the left, and on the
 * right the card number and name, a fixed prompt, and the console's notes. Data passes only
 * through the shared app session. When shown, the dialog reads the member key from handoverText
 * and the notes from handoverMode. Confirming overwrites handoverText with "ok" and accepts, so
 * after a confirmation handoverText no longer holds the member key. Exit rejects without touching
 * the session.
 */
#include "desk/tf_hyxf_dj.h"

#include "desk/core/deskactions.h"
#include "desk/memberphoto.h"

#include "app/core/session.h"
#include "ui/action.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace desk {

namespace {
// The photo label is fixed to this size, and both the placeholder and the scaled photo use it, so
// changing it resizes the whole photo area.
const QSize photoSize(240, 180);
}

TF_Hyxf_Dj::TF_Hyxf_Dj(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hyxf_Dj"));
    setWindowTitle(QStringLiteral("会员登记"));

    auto *photoGroup = new QGroupBox(QStringLiteral("会员照片"), this);
    photo = new QLabel(photoGroup);
    photo->setObjectName(QStringLiteral("photo"));
    photo->setFixedSize(photoSize);
    photo->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(photoGroup))->addWidget(photo);

    auto *noteGroup = new QGroupBox(QStringLiteral("会员提醒内容"), this);
    auto *noteLayout = new QVBoxLayout(noteGroup);
    // Who is checked in, so the operator sees it is the member at the desk.
    lMember = new QLabel(noteGroup);
    lMember->setObjectName(QStringLiteral("lMember"));
    QFont memberFont = lMember->font();
    memberFont.setBold(true);
    memberFont.setPointSize(memberFont.pointSize() + 2);
    lMember->setFont(memberFont);
    noteLayout->addWidget(lMember);
    noteLayout->addWidget(new QLabel(QStringLiteral("请您确定是否要进行会员登记，点击“确定”按钮进行"), noteGroup));
    noteLayout->addWidget(new QLabel(QStringLiteral("登记，否则点“退出”按钮。"), noteGroup));
    ltxnr = new QLabel(noteGroup);
    ltxnr->setObjectName(QStringLiteral("ltxnr"));
    ltxnr->setWordWrap(true);
    ltxnr->setStyleSheet(QStringLiteral("color: #c00000;"));
    LMsg = new QLabel(QStringLiteral("没有提示信息！"), noteGroup);
    LMsg->setObjectName(QStringLiteral("LMsg"));
    noteLayout->addWidget(ltxnr);
    noteLayout->addWidget(LMsg);
    noteLayout->addStretch(1);

    btnSave = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnSave"), this);
    btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    connect(btnSave, &QPushButton::clicked, this, &TF_Hyxf_Dj::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(photoGroup);
    top->addWidget(noteGroup, 1);
    QHBoxLayout *buttons = ui::buttonRow({btnSave, btnExit});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(560, 280);
}

// Every field is reset before the lookup, so a reused dialog never keeps the previous member's
// name, photo or notes.
void TF_Hyxf_Dj::showEvent(QShowEvent *event)
{
    const app::Session &s = app::session();
    ltxnr->clear();
    lMember->clear();
    LMsg->setText(QStringLiteral("没有提示信息！"));
    photo->setPixmap(noPhotoPicture(photoSize));
    QString file;
    MemberIdentity member;
    // Both lookups run inside runAction. On a failure, member stays default-constructed and file
    // stays empty, so the label shows its captions with blank values and the placeholder remains.
    ui::runAction(this, [&] {
        member = memberIdentity(s.handoverText);
        file = memberPhoto(s.handoverText);
    });
    lMember->setText(QStringLiteral("会员卡号：") + member.card + QStringLiteral("    会员姓名：") + member.name);
    if (!file.isEmpty()) {
        // A photo that cannot be read leaves the area empty.
        QPixmap picture(photoPath(file));
        // KeepAspectRatio fits the picture inside 240x180. For example, a 640x480 picture becomes
        // 240x180 and a 480x480 one becomes 180x180.
        photo->setPixmap(picture.isNull() ? QPixmap()
                                          : picture.scaled(photoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    ltxnr->setText(s.handoverMode);
    // LMsg is visible only when there are no notes, so the reminder area shows either the notes or
    // the "no message" line.
    LMsg->setVisible(s.handoverMode.isEmpty());
    btnSave->setFocus();
    ui::BaseDialog::showEvent(event);
}

void TF_Hyxf_Dj::btnSaveClick()
{
    // Exit goes to reject and leaves handoverText unchanged, so this marker is what tells the
    // caller the check-in was confirmed.
    app::session().handoverText = QStringLiteral("ok");
    accept();
}

}  // namespace desk
