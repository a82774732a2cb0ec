/*
 * Split-payment dialog: the amount due is divided among stored value, cash and credit card, and
 * each part is enabled by its own checkbox. prepare records the due amount and the member's
 * balance, unticks every box without firing toggled, and zeroes and disables every part. Ticking a
 * box fills its part with what splitRemainder computes from the other parts. OK asks splitRefusal
 * about the typed parts, the due amount and the balance, and stays open showing the message when
 * it refuses. After acceptance the caller reads stored(), cash() and card().
 */
#include "desk/tf_hyxf_fk2.h"

#include "ui/inputrules.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace desk {

using db::Money;

TF_Hyxf_Fk2::TF_Hyxf_Fk2(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hyxf_Fk2"));
    setWindowTitle(QStringLiteral("付款"));
    auto *group = new QGroupBox(QStringLiteral("请选择结账方式并输入金额"), this);
    auto amount = [group](const char *name) {
        auto *edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAlignment(Qt::AlignRight);
        ui::moneyInput(edit, 7, true);
        return edit;
    };
    hy_zhje = new QLabel(group);
    hy_zhje->setObjectName(QStringLiteral("hy_zhje"));
    chkCzk = new QCheckBox(QStringLiteral("储值卡结账："), group);
    chkCzk->setObjectName(QStringLiteral("chkCzk"));
    chkXj = new QCheckBox(QStringLiteral("现金结账："), group);
    chkXj->setObjectName(QStringLiteral("chkXj"));
    chkYhk = new QCheckBox(QStringLiteral("信用卡结账："), group);
    chkYhk->setObjectName(QStringLiteral("chkYhk"));
    tczk = amount("tczk");
    txj = amount("txj");
    tyhk = amount("tyhk");
    tyfje = amount("tyfje");
    // The amount due is display-only; only the three parts can be typed.
    tyfje->setEnabled(false);

    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("储值卡金额："), group), 0, 0);
    grid->addWidget(hy_zhje, 0, 1);
    grid->addWidget(chkCzk, 1, 0);
    grid->addWidget(tczk, 1, 1);
    grid->addWidget(chkXj, 2, 0);
    grid->addWidget(txj, 2, 1);
    grid->addWidget(chkYhk, 3, 0);
    grid->addWidget(tyhk, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("应付金额："), group), 4, 0);
    grid->addWidget(tyfje, 4, 1);

    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // No button auto-defaults, so Enter in an amount field presses no button.
    for (QPushButton *b : {btnOK, btnCancel}) b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // Each box hands its own part and field to the one shared handler.
    connect(chkCzk, &QCheckBox::toggled, this, [this](bool on) { toggled(SplitPart::Stored, tczk, on); });
    connect(chkXj, &QCheckBox::toggled, this, [this](bool on) { toggled(SplitPart::Cash, txj, on); });
    connect(chkYhk, &QCheckBox::toggled, this, [this](bool on) { toggled(SplitPart::Card, tyhk, on); });
    connect(btnOK, &QPushButton::clicked, this, &TF_Hyxf_Fk2::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Hyxf_Fk2::prepare(Money due, Money balance)
{
    due_ = due;
    balance_ = balance;
    tyfje->setText(due.toFixed2());
    hy_zhje->setText(balance.toFixed2());
    for (QCheckBox *box : {chkCzk, chkXj, chkYhk}) {
        // The blocker keeps setChecked(false) from running toggled; the loop below zeroes and
        // disables the fields itself.
        const QSignalBlocker blocker(box);
        box->setChecked(false);
    }
    for (QLineEdit *edit : {tczk, txj, tyhk}) {
        edit->setText(Money().toFixed2());
        edit->setEnabled(false);
    }
}

bool TF_Hyxf_Fk2::run(Money due, Money balance)
{
    prepare(due, balance);
    return exec() == QDialog::Accepted;
}

// A ticked part takes what the others leave of the amount due; an unticked
// part is zero.
void TF_Hyxf_Fk2::toggled(SplitPart part, QLineEdit *amount, bool on)
{
    // Unticking zeroes the field, so a part the operator dropped never counts in split().
    amount->setEnabled(on);
    if (!on) {
        amount->setText(Money().toFixed2());
        return;
    }
    // split() is read with this box already ticked and its own field still zero. Per the rule
    // above, with due 100.00 and stored value ticked at 60.00, ticking cash proposes 40.00.
    amount->setText(splitRemainder(split(), part, due_).toFixed2());
    // Focusing and selecting the proposed amount lets the operator overwrite it directly.
    amount->setFocus();
    amount->selectAll();
}

// The getters read the fields at call time, so they hold the accepted parts only until the next
// prepare zeroes them.
Money TF_Hyxf_Fk2::stored() const { return ui::typedAmount(tczk); }
Money TF_Hyxf_Fk2::cash() const { return ui::typedAmount(txj); }
Money TF_Hyxf_Fk2::card() const { return ui::typedAmount(tyhk); }

// Besides the three amounts, the split carries whether stored value is ticked.
SplitPayment TF_Hyxf_Fk2::split() const { return {stored(), cash(), card(), chkCzk->isChecked()}; }

void TF_Hyxf_Fk2::btnOKClick()
{
    // An empty refusal means the split is accepted; any other text is shown and the dialog stays
    // open.
    const QString refusal = splitRefusal(split(), due_, balance_);
    if (!refusal.isEmpty()) {
        ui::showInfo(refusal, this);
        return;
    }
    accept();
}

}  // namespace desk
