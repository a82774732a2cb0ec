/*
 * Edits one locker. prepare copies a LockerEdit into the fields and keeps its id. btnOKClick
 * builds a new LockerEdit from the fields with that id and accepts only when modifyLocker goes
 * through.
 */
#include "services/tf_ygxx_modi.h"

#include "services/core/lockers.h"
#include "ui/action.h"
#include "ui/inputrules.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace services {

TF_Ygxx_Modi::TF_Ygxx_Modi(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Ygxx_Modi"));
    setWindowTitle(QStringLiteral("修改衣柜"));
    auto *group = new QGroupBox(QStringLiteral("衣柜设置"), this);
    tsn = ui::named(new QLineEdit(group), "tsn");
    tsn->setMaxLength(8);
    tname = ui::named(new QLineEdit(group), "tname");
    tname->setMaxLength(16);
    tyj = ui::named(new QLineEdit(group), "tyj");
    ui::moneyInput(tyj, 10);
    comZt = ui::named(new QComboBox(group), "comZt");
    // Entry i holds lockerStateText(i), so the combo index is the state number that prepare sets
    // and btnOKClick saves.
    for (int state = 0; state < 4; ++state) comZt->addItem(lockerStateText(state));
    tnote = ui::named(new QLineEdit(group), "tnote");
    tnote->setMaxLength(200);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("衣柜编号："), tsn);
    form->addRow(QStringLiteral("衣柜名称："), tname);
    form->addRow(QStringLiteral("押　　金："), tyj);
    form->addRow(QStringLiteral("衣柜状态："), comZt);
    form->addRow(QStringLiteral("备　　注："), tnote);
    btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this, false);
    btnCancel = ui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this, false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, &TF_Ygxx_Modi::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(340, 250);
}

void TF_Ygxx_Modi::prepare(const LockerEdit &locker)
{
    // Not shown on screen. It ties the edit back to the row being changed.
    id_ = locker.id;
    tsn->setText(locker.sn);
    tname->setText(locker.name);
    tyj->setText(locker.deposit.toFixed2());
    // A state outside 0–3 shows as entry 0. For example, state 7 appears as 0 and is saved as 0 if
    // OK is pressed.
    comZt->setCurrentIndex(locker.state >= 0 && locker.state < 4 ? locker.state : 0);
    tnote->setText(locker.note);
    tsn->setFocus();
}

void TF_Ygxx_Modi::btnOKClick()
{
    const LockerEdit edit{id_, tsn->text(), tname->text(), ui::typedAmount(tyj), comZt->currentIndex(), tnote->text()};
    if (ui::runAction(this, [&] { return modifyLocker(edit); })) accept();
}

}  // namespace services
