/*
 * Collects a locker series (prefix, first and last number, naming choice, deposit and remark) and
 * hands it to createLockerSeries. The dialog closes only when no refusal comes back. prepare
 * resets the fields before each showing, and the dialog itself is kept and reused by its owner.
 */
#include "services/tf_ygxx_add.h"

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

TF_Ygxx_Add::TF_Ygxx_Add(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Ygxx_Add"));
    setWindowTitle(QStringLiteral("增加衣柜"));
    auto *group = new QGroupBox(QStringLiteral("衣柜设置"), this);
    tPix = ui::named(new QLineEdit(group), "tPix");
    // The prefix is capped at three characters.
    tPix->setMaxLength(3);
    tBegin = ui::named(new QLineEdit(group), "tBegin");
    ui::digitsOnly(tBegin, 5);
    tEnd = ui::named(new QLineEdit(group), "tEnd");
    ui::digitsOnly(tEnd, 5);
    comName = ui::named(new QComboBox(group), "comName");
    comName->addItems({QStringLiteral("[编号+衣柜]"), QStringLiteral("[编号]")});
    tyj = ui::named(new QLineEdit(group), "tyj");
    ui::moneyInput(tyj, 10);
    tnote = ui::named(new QLineEdit(group), "tnote");
    tnote->setMaxLength(200);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("编号前缀："), tPix);
    form->addRow(QStringLiteral("起始编号："), tBegin);
    form->addRow(QStringLiteral("结束编号："), tEnd);
    form->addRow(QStringLiteral("衣柜名称："), comName);
    form->addRow(QStringLiteral("押　　金："), tyj);
    form->addRow(QStringLiteral("备　　注："), tnote);
    btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this, false);
    btnCancel = ui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this, false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, &TF_Ygxx_Add::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(340, 280);
}

void TF_Ygxx_Add::prepare()
{
    tPix->clear();
    tBegin->setText(QStringLiteral("0"));
    tEnd->setText(QStringLiteral("0"));
    comName->setCurrentIndex(0);
    tyj->setText(QStringLiteral("0"));
    tnote->clear();
    tPix->setFocus();
}

// The numbers go over as raw text, so parsing and range checks happen in createLockerSeries. Index
// 0 of comName sets nameWithSuffix and index 1 clears it. A refusal is shown by runAction and
// leaves the dialog open for correction.
void TF_Ygxx_Add::btnOKClick()
{
    LockerSeries series;
    series.prefix = tPix->text();
    series.beginText = tBegin->text();
    series.endText = tEnd->text();
    series.nameWithSuffix = comName->currentIndex() == 0;
    series.deposit = ui::typedAmount(tyj);
    series.note = tnote->text();
    if (ui::runAction(this, [&] { return createLockerSeries(series).refusal; })) accept();
}

}  // namespace services
