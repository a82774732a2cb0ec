/*
 * Runs operator login. Each showing refills the operator list and clears the password and the
 * session's loginDone flag. OK passes the chosen name and the typed password to logIn; on success
 * it marks loginDone, emits loggedIn and accepts. A handoverText of hb changes what both buttons
 * leave in the session.
 */
#include "app/tf_login.h"

#include "app/core/login.h"
#include "app/core/session.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/keyedcombo.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

TF_Login::TF_Login(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Login"));
    setWindowTitle(QStringLiteral("澄川瑜伽会所管理系统 ---- 操作员登录"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setModal(true);

    comAdmin = new QComboBox(this);
    comAdmin->setObjectName(QStringLiteral("comAdmin"));
    comAdmin->setEditable(false);
    tpwd = new QLineEdit(this);
    tpwd->setObjectName(QStringLiteral("tpwd"));
    ui::starMasked(tpwd);
    btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this, false);
    btnCancel = ui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this, false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用户名称："), comAdmin);
    form->addRow(QStringLiteral("用户密码："), tpwd);
    QHBoxLayout *buttons = ui::buttonRow({btnOK, btnCancel});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(btnOK, &QPushButton::clicked, this, &TF_Login::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_Login::btnCancelClick);
}

void TF_Login::showEvent(QShowEvent *event)
{
    ui::BaseDialog::showEvent(event);
    // The list is filled on each showing, so operators added since the last login appear; the
    // first one is then selected unless the list is empty.
    ui::runAction(this, [&] { ui::fillComboText(comAdmin, operatorNames(), QString(), false); });
    if (comAdmin->count() > 0) comAdmin->setCurrentIndex(0);
    tpwd->clear();
    tpwd->setFocus();
    session().loginDone.clear();
}

void TF_Login::keyPressEvent(QKeyEvent *event)
{
    // Return, Enter and F5 click OK, and Esc clicks Cancel, so every key path goes through the
    // button handlers instead of QDialog's own Enter and Esc handling.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F5:
        btnOK->click();
        return;
    case Qt::Key_Escape:
        btnCancel->click();
        return;
    default:
        ui::BaseDialog::keyPressEvent(event);
    }
}

void TF_Login::btnOKClick()
{
    bool ok = false;
    // When runAction returns false, logIn did not complete; the dialog stays open without the
    // wrong-password message.
    if (!ui::runAction(this, [&] { ok = logIn(comAdmin->currentText(), tpwd->text()); })) return;
    if (!ok) {
        ui::showInfo(QStringLiteral("用户密码不正确，请重新输入！"), this);
        tpwd->clear();
        tpwd->setFocus();
        return;
    }
    Session &s = session();
    s.loginDone = QStringLiteral("1");
    // Only a successful login turns hb into hbok; any other handoverText value is left alone.
    if (s.handoverText == QLatin1String("hb")) s.handoverText = QStringLiteral("hbok");
    emit loggedIn();
    accept();
}

void TF_Login::btnCancelClick()
{
    // With hb, cancelling still sets loginDone but leaves handoverText at hb, unlike a successful
    // login, which makes it hbok.
    if (session().handoverText == QLatin1String("hb")) session().loginDone = QStringLiteral("1");
    reject();
}

}  // namespace app
