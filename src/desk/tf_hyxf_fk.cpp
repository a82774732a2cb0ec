/*
 * Cash payment dialog: shows the amount due, takes the amount paid, and keeps the change field at
 * paid minus due while the operator types. prepare fills the fields and must run before exec; run
 * does both. due_ is the one value that paidChanged and btnOKClick compare against. OK, or Enter
 * in the paid field, closes the dialog only when the payment covers the due amount.
 */
#include "desk/tf_hyxf_fk.h"

#include "desk/core/sale.h"
#include "ui/messages.h"
#include "ui/inputrules.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace desk {

using db::Money;

TF_Hyxf_Fk::TF_Hyxf_Fk(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hyxf_Fk"));
    setWindowTitle(QStringLiteral("付款"));
    auto amount = [this](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAlignment(Qt::AlignRight);
        ui::moneyInput(edit, 7, true);
        return edit;
    };
    tyfje = amount("tyfje");
    // The due amount is shown but cannot be edited; tzlje below is read-only, so only tfkje takes
    // input.
    tyfje->setEnabled(false);
    tfkje = amount("tfkje");
    tzlje = amount("tzlje");
    tzlje->setReadOnly(true);
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // No button becomes the default, so Enter in tfkje runs btnOKClick once, through
    // returnPressed, and does not also press a button.
    for (QPushButton *b : {btnOK, btnCancel}) b->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("应付金额："), tyfje);
    form->addRow(QStringLiteral("付款金额："), tfkje);
    form->addRow(QStringLiteral("找零金额："), tzlje);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(tfkje, &QLineEdit::textChanged, this, &TF_Hyxf_Fk::paidChanged);
    connect(tfkje, &QLineEdit::returnPressed, this, &TF_Hyxf_Fk::btnOKClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Hyxf_Fk::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Hyxf_Fk::prepare(Money due)
{
    // due_ must be set before tfkje's setText, because that call fires paidChanged, which
    // subtracts due_.
    due_ = due;
    tyfje->setText(due.toFixed2());
    // Paid starts equal to due and selected, so pressing Enter at once accepts an exact payment
    // with zero change, and typing replaces the whole value.
    tfkje->setText(due.toFixed2());
    tzlje->setText(Money().toFixed2());
    tfkje->setFocus();
    tfkje->selectAll();
}

bool TF_Hyxf_Fk::run(Money due)
{
    prepare(due);
    return exec() == QDialog::Accepted;
}

void TF_Hyxf_Fk::paidChanged()
{
    // The change may be negative while the payment is short. Due 35.00 with paid 30 shows -5.00;
    // paid 50 shows 15.00.
    const Money paid = ui::typedAmount(tfkje);
    tzlje->setText((paid - due_).toFixed2());
}

void TF_Hyxf_Fk::btnOKClick()
{
    const Money paid = ui::typedAmount(tfkje);
    // Paying exactly the amount due passes. Only a shortfall is refused, and the dialog stays open
    // for another amount.
    if (due_ > paid) {
        ui::showInfo(salemsg::paidTooLittle(), this);
        return;
    }
    accept();
}

}  // namespace desk
