/*
 * Builds and runs the screen lock dialog. The constructor lays out the operator name, a masked
 * password box and the unlock button, and each showing resets the lock for the session's current
 * operator. The button, Enter in the box and F5 all reach btnOKClick, which checks the password
 * and sets unlocked before accepting. reject, closeEvent and keyPressEvent check that flag or drop
 * Esc, so only a matching password ends the dialog.
 */
#include "admin/tf_xtsd.h"

#include "admin/core/screenlock.h"
#include "app/core/session.h"
#include "ui/action.h"
#include "ui/basedialog.h"
#include "ui/inputrules.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace admin {

TF_Xtsd::TF_Xtsd(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TF_Xtsd"));
    setWindowTitle(QStringLiteral("屏幕已锁定"));
    setModal(true);
    setFixedSize(380, 210);
    setAutoFillBackground(true);

    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    auto *title = new QLabel(QStringLiteral("屏幕已锁定，请输入密码解锁"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    title->setFont(big);
    lAdmin = ui::named(new QLabel(this), "lAdmin");
    tpwd = ui::named(new QLineEdit(this), "tpwd");
    ui::starMasked(tpwd);
    btnOK = ui::named(new QPushButton(QStringLiteral("解    锁(F5)"), this), "btnOK");
    // Auto-default is off, so the button does not become the dialog's default for Enter; Enter in
    // the password box reaches btnOKClick through returnPressed instead.
    btnOK->setAutoDefault(false);

    auto *head = new QHBoxLayout;
    head->addWidget(picture);
    head->addWidget(title, 1);
    auto *who = new QHBoxLayout;
    who->addWidget(new QLabel(QStringLiteral("操作员："), this));
    who->addWidget(lAdmin, 1);
    auto *pwd = new QHBoxLayout;
    pwd->addWidget(new QLabel(QStringLiteral("密    码："), this));
    pwd->addWidget(tpwd, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addLayout(head);
    layout->addLayout(who);
    layout->addLayout(pwd);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);

    // The frame spans the whole fixed-size window and is lowered behind the other widgets, drawing
    // a border on the frameless dialog; setting its geometry once is enough because the size never
    // changes.
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(rect());
    frame->lower();

    connect(btnOK, &QPushButton::clicked, this, &TF_Xtsd::btnOKClick);
    connect(tpwd, &QLineEdit::returnPressed, this, &TF_Xtsd::btnOKClick);
}

void TF_Xtsd::showEvent(QShowEvent *event)
{
    // Each showing starts locked again and reloads the operator name, so the same dialog can serve
    // later locks.
    unlocked = false;
    lAdmin->setText(app::session().currentOperator);
    tpwd->clear();
    // Centred on the primary screen when one exists; otherwise the window keeps its position.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    QDialog::showEvent(event);
    activateWindow();
    tpwd->setFocus();
}

void TF_Xtsd::btnOKClick()
{
    bool matches = false;
    const QString typed = tpwd->text();
    // matches is set only inside the lambda, so if runAction returns before the check completes,
    // the wrong-password path below is taken.
    ui::runAction(this, [&] { matches = unlockPasswordMatches(app::session().currentOperator, typed); });
    if (matches) {
        // Set before accept so that the guards in reject and closeEvent let the dialog end.
        unlocked = true;
        accept();
        return;
    }
    // On a mismatch the dialog stays open and unlocked stays false; the box is emptied and
    // refocused for another try.
    ui::showInfo(QStringLiteral("用户密码错误，请重新输入！"), this);
    tpwd->clear();
    activateWindow();
    tpwd->setFocus();
}

void TF_Xtsd::reject()
{
    // Esc and every other way out but the password keep the program locked.
    if (unlocked) QDialog::reject();
}

void TF_Xtsd::closeEvent(QCloseEvent *event)
{
    // While locked, the close request is ignored instead of being passed on, so the window stays.
    if (unlocked) QDialog::closeEvent(event);
    else event->ignore();
}

void TF_Xtsd::keyPressEvent(QKeyEvent *event)
{
    // F5 runs the same check as the button. Esc is swallowed here before QDialog::keyPressEvent
    // could turn it into reject.
    if (event->key() == Qt::Key_F5) {
        btnOKClick();
        return;
    }
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

}  // namespace admin
