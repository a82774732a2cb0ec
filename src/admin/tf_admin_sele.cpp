/*
 * The add or modify dialog for one operator. setMode records the mode and id, and each show clears
 * the boxes, refills the role list and, for "modi", loads the operator. OK builds an OperatorInput
 * from the boxes and passes it to saveOperator. On success the session is told through
 * operatorSaved and the dialog is accepted.
 */
#include "admin/tf_admin_sele.h"

#include "admin/core/operators.h"
#include "admin/core/roles.h"
#include "admin/screens.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/keyedcombo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

TF_Admin_Sele::TF_Admin_Sele(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Admin_Sele"));
    setModal(true);

    auto *group = new QGroupBox(QStringLiteral("操作员信息"), this);
    auto *form = new QFormLayout(group);
    tname = new QLineEdit(group);
    tname->setObjectName(QStringLiteral("tname"));
    // Names and both password boxes are limited to 16 characters.
    tname->setMaxLength(16);
    comRole = new QComboBox(group);
    comRole->setObjectName(QStringLiteral("comRole"));
    tpwd = new QLineEdit(group);
    tpwd->setObjectName(QStringLiteral("tpwd"));
    tpwd1 = new QLineEdit(group);
    tpwd1->setObjectName(QStringLiteral("tpwd1"));
    for (QLineEdit *box : {tpwd, tpwd1}) {
        ui::starMasked(box);
        box->setMaxLength(16);
    }
    form->addRow(QStringLiteral("用户名称："), tname);
    form->addRow(QStringLiteral("所属角色："), comRole);
    form->addRow(QStringLiteral("用户密码："), tpwd);
    form->addRow(QStringLiteral("验证密码："), tpwd1);

    btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    btnCancel = ui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this);
    QHBoxLayout *buttons = ui::buttonRow({btnOK, btnCancel});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TF_Admin_Sele::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Only stored here; it takes effect when activate runs on the next show. Any mode other than
// "modi" behaves as add.
void TF_Admin_Sele::setMode(const QString &newMode, int id)
{
    mode = newMode;
    operatorId = id;
}

void TF_Admin_Sele::showEvent(QShowEvent *event)
{
    // activate runs before the base showEvent, so the fields are filled before the dialog appears.
    activate();
    ui::BaseDialog::showEvent(event);
}

void TF_Admin_Sele::activate()
{
    // The stored password is never shown: the boxes stay empty and a password
    // is changed only when one is typed.
    tname->clear();
    tpwd->clear();
    tpwd1->clear();
    const bool modi = mode == QLatin1String("modi");
    setWindowTitle(modi ? QStringLiteral("修改操作员") : QStringLiteral("增加操作员"));
    ui::runAction(this, [&] {
        ui::fillComboKeyed(comRole, roleItems());
        // The first role is preselected; with no roles nothing is selected.
        comRole->setCurrentIndex(comRole->count() > 0 ? 0 : -1);
        if (!modi) return;
        // When no row has that id, the name box stays empty and the first role stays selected.
        if (const std::optional<OperatorRow> row = loadOperator(operatorId)) {
            tname->setText(row->name);
            comRole->setCurrentIndex(ui::comboIndexOfKey(comRole, row->roleSn));
        }
    });
}

void TF_Admin_Sele::btnOKClick()
{
    OperatorInput input;
    input.mode = mode;
    input.id = operatorId;
    input.name = tname->text();
    // The role is sent as the key of the selected item, that is its r_sn, not its caption.
    input.roleSn = ui::comboKey(comRole, comRole->currentIndex());
    input.password = tpwd->text();
    input.password2 = tpwd1->text();
    // The lambda hands the refusal text back to runAction, and the dialog closes only when
    // runAction returns true.
    const bool saved = ui::runAction(this, [&] {
        OperatorSaved stored;
        const QString refusal = saveOperator(input, &stored);
        // The session is updated only after a save that returned no refusal, and before the dialog
        // is accepted.
        if (refusal.isEmpty()) operatorSaved(stored);
        return refusal;
    });
    if (saved) accept();
}

}  // namespace admin
