/*
 * Shows the logged-in operator's name above three masked boxes for the current and new passwords,
 * and hands all four values to changePassword when the change button is pressed. The boxes are
 * emptied on every showing, and the dialog closes only when the change succeeded.
 */
#include "admin/tf_pwdmodi.h"

#include "ui/inputrules.h"
#include "admin/core/operators.h"
#include "app/core/session.h"
#include "ui/action.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

TF_PwdModi::TF_PwdModi(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_PwdModi"));
    setWindowTitle(QStringLiteral("修改密码"));
    setModal(true);

    aname = new QLabel(this);
    aname->setObjectName(QStringLiteral("aname"));
    tOldPwd = new QLineEdit(this);
    tOldPwd->setObjectName(QStringLiteral("tOldPwd"));
    tnewpwd = new QLineEdit(this);
    tnewpwd->setObjectName(QStringLiteral("tnewpwd"));
    tnewpwd2 = new QLineEdit(this);
    tnewpwd2->setObjectName(QStringLiteral("tnewpwd2"));
    // All three boxes mask input with stars; only the two new-password boxes filter punctuation,
    // and the current-password box is not filtered.
    for (QLineEdit *box : {tOldPwd, tnewpwd, tnewpwd2}) ui::starMasked(box);
    ui::ignorePunctuation(tnewpwd);
    ui::ignorePunctuation(tnewpwd2);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("操  作  员："), aname);
    form->addRow(QStringLiteral("当前密码："), tOldPwd);
    form->addRow(QStringLiteral("新 密  码："), tnewpwd);
    form->addRow(QStringLiteral("验证密码："), tnewpwd2);

    btnOK = ui::button(QStringLiteral("修改(F5)"), QStringLiteral("btnOK"), this);
    btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    QHBoxLayout *buttons = ui::buttonRow({btnOK, btnExit});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TF_PwdModi::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_PwdModi::showEvent(QShowEvent *event)
{
    // The name is taken from the session on each showing, so the dialog follows a change of
    // operator without being rebuilt.
    aname->setText(app::session().currentOperator);
    tOldPwd->clear();
    tnewpwd->clear();
    tnewpwd2->clear();
    ui::BaseDialog::showEvent(event);
}

void TF_PwdModi::btnOKClick()
{
    // The dialog compares nothing itself; the name in the label decides whose password changes,
    // and the result returned through runAction decides whether it closes.
    const bool changed = ui::runAction(
        this, [&] { return changePassword(aname->text(), tOldPwd->text(), tnewpwd->text(), tnewpwd2->text()); });
    if (!changed) return;
    ui::showInfo(QStringLiteral("密码修改成功！"), this);
    accept();
}

}  // namespace admin
