#include "desk/tf_hyxf_fk2.h"

#include "desk/core/sale.h"
#include "ui/messages.h"
#include "ui/inputrules.h"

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

namespace {
}  // namespace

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
    for (QPushButton *b : {btnOK, btnCancel}) b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(chkCzk, &QCheckBox::toggled, this, [this](bool on) { toggled(chkCzk, tczk, on); });
    connect(chkXj, &QCheckBox::toggled, this, [this](bool on) { toggled(chkXj, txj, on); });
    connect(chkYhk, &QCheckBox::toggled, this, [this](bool on) { toggled(chkYhk, tyhk, on); });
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

void TF_Hyxf_Fk2::toggled(QCheckBox *box, QLineEdit *amount, bool on)
{
    Q_UNUSED(box);
    amount->setEnabled(on);
    if (!on) {
        amount->setText(Money().toFixed2());
        return;
    }
    Money others;
    for (QLineEdit *edit : {tczk, txj, tyhk})
        if (edit != amount) others += ui::typedAmount(edit);
    amount->setText((due_ - others).toFixed2());
    amount->setFocus();
    amount->selectAll();
}

Money TF_Hyxf_Fk2::stored() const { return ui::typedAmount(tczk); }
Money TF_Hyxf_Fk2::cash() const { return ui::typedAmount(txj); }
Money TF_Hyxf_Fk2::card() const { return ui::typedAmount(tyhk); }

void TF_Hyxf_Fk2::btnOKClick()
{
    if (stored() < Money() || cash() < Money() || card() < Money()) {
        ui::showInfo(salemsg::splitNegative(), this);
        return;
    }
    if (due_ != stored() + cash() + card()) {
        ui::showInfo(salemsg::splitNotEqual(), this);
        return;
    }
    if (chkCzk->isChecked() && stored() > balance_) {
        ui::showInfo(salemsg::storedValueShortSplit(), this);
        return;
    }
    accept();
}

}  // namespace desk
