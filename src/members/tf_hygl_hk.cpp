/*
 * Lets the operator give one member a new card. prepare loads the member by serial into the
 * read-only labels, keeps that serial and empties the four inputs; save passes the new number, the
 * old password, the new password and its confirmation, together with the signed-in operator, to
 * changeCard. prepare must succeed before the dialog is shown, because save uses the serial it
 * stored. The dialog itself compares no passwords and checks no card number; it only passes on
 * what was typed.
 */
#include "members/tf_hygl_hk.h"
#include "app/core/session.h"

#include "members/core/memberrecords.h"

#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace members {
namespace {

using ui::named;

// Builds each of the three password inputs: at most 16 characters, shown masked.
QLineEdit *passwordEdit(const char *name)
{
    auto *edit = named(new QLineEdit, name);
    edit->setMaxLength(16);
    ui::starMasked(edit);
    return edit;
}

}  // namespace

TF_Hygl_Hk::TF_Hygl_Hk(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hygl_Hk"));
    setWindowTitle(QStringLiteral("会员换卡"));
    setModal(true);

    // The labels carry the names of the member columns they display.
    lbh = named(new QLabel, "hy_bh");
    lname = named(new QLabel, "hy_name");
    lzt = named(new QLabel, "status");
    ldqrq = named(new QLabel, "hy_dqrq");
    auto *group = new QGroupBox(QStringLiteral("会员卡信息"));
    auto *info = new QFormLayout(group);
    info->addRow(QStringLiteral("会员卡号："), lbh);
    info->addRow(QStringLiteral("会员姓名："), lname);
    info->addRow(QStringLiteral("会员状态："), lzt);
    info->addRow(QStringLiteral("到期日期："), ldqrq);

    tbh = named(new QLineEdit, "tbh");
    tbh->setMaxLength(32);
    toldmm = passwordEdit("toldmm");
    tmm = passwordEdit("tmm");
    tmm1 = passwordEdit("tmm1");
    auto *inputs = new QFormLayout;
    inputs->addRow(QStringLiteral("新的卡号："), tbh);
    inputs->addRow(QStringLiteral("旧卡密码："), toldmm);
    inputs->addRow(QStringLiteral("新卡密码："), tmm);
    inputs->addRow(QStringLiteral("确认密码："), tmm1);

    auto *btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this, false);
    auto *btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, false);
    connect(btnOK, &QPushButton::clicked, this, &TF_Hygl_Hk::save);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    QHBoxLayout *buttons = ui::buttonRow({btnOK, btnExit});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(inputs);
    layout->addLayout(buttons);
}

bool TF_Hygl_Hk::prepare(const QString &hySn)
{
    QVariantMap row;
    // A failed load and a missing member both return before hySn_ and the labels change, so a
    // false return leaves the dialog's previous state in place.
    if (!ui::runAction(this, [&] { row = loadMember(hySn); })) return false;
    if (row.isEmpty()) return false;
    hySn_ = hySn;
    lbh->setText(row.value(QStringLiteral("hy_bh")).toString());
    lname->setText(row.value(QStringLiteral("hy_name")).toString());
    lzt->setText(statusText(row.value(QStringLiteral("hy_status")).toInt()));
    ldqrq->setText(row.value(QStringLiteral("hy_dqrq")).toString());
    tbh->clear();
    toldmm->clear();
    tmm->clear();
    tmm1->clear();
    tbh->setFocus();
    return true;
}

void TF_Hygl_Hk::save()
{
    const CardChange change{tbh->text(), toldmm->text(), tmm->text(), tmm1->text(), app::session().currentOperator};
    // When the action fails, the dialog stays open with everything typed kept, so the operator can
    // correct it and press again.
    if (!ui::runAction(this, [&] { return changeCard(hySn_, change); })) return;
    ui::showInfo(QStringLiteral("换卡成功！"), this);
    accept();
}

}  // namespace members
