/*
 * Adds a staff member or changes one, depending on whether startAdd or startModify ran before the
 * dialog is shown. Both fill the duty combo from the stored duties and set the boxes. btnOKClick
 * then builds a StaffEntry from the controls, calls addStaff or modifyStaff according to mode_,
 * and closes only on success. The "…" button opens a duty screen and reloads the combo afterwards,
 * so the selection follows what was chosen there.
 */
#include "reports/tf_user_sele.h"

#include "reports/tf_duty.h"
#include "ui/action.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {

TF_User_Sele::TF_User_Sele(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_User_Sele"));
    setWindowTitle(QStringLiteral("员工信息设置"));
    tname = ui::named(new QLineEdit(this), "tname");
    tname->setMaxLength(16);
    comDuty = ui::named(new QComboBox(this), "comDuty");
    auto *btnDutyAdd = ui::named(new QToolButton(this), "btnDutyAdd");
    btnDutyAdd->setText(QStringLiteral("…"));
    comZt = ui::named(new QComboBox(this), "comZt");
    // Order matters here: index 0 is stateActive, which startAdd selects and startModify falls
    // back to for an unknown state.
    comZt->addItems({stateActive, stateLeft, stateOther});
    ttele = ui::named(new QLineEdit(this), "ttele");
    ttele->setMaxLength(16);
    taddress = ui::named(new QLineEdit(this), "taddress");
    taddress->setMaxLength(64);
    tnote = ui::named(new QLineEdit(this), "tnote");
    tnote->setMaxLength(64);
    auto *dutyRow = new QHBoxLayout;
    dutyRow->addWidget(comDuty, 1);
    dutyRow->addWidget(btnDutyAdd);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("员工姓名："), tname);
    form->addRow(QStringLiteral("所任职务："), dutyRow);
    form->addRow(QStringLiteral("员工状态："), comZt);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("联系地址："), taddress);
    form->addRow(QStringLiteral("备　　注："), tnote);
    auto *btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    auto *btnCancel = ui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this, false);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::buttonRow({btnOK, btnCancel}));
    // Wide enough for an address or a note of a few dozen characters.
    resize(420, sizeHint().height());
    connect(btnOK, &QPushButton::clicked, this, &TF_User_Sele::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDutyAdd, &QToolButton::clicked, this, &TF_User_Sele::btnDutyAddClick);
}

void TF_User_Sele::fillDuties(const QString &select)
{
    QList<db::KeyText> rows;
    ui::runAction(this, [&] { rows = duties(); });
    comDuty->clear();
    for (const db::KeyText &row : rows) comDuty->addItem(row.text, row.key);
    // Selects by duty key. An unknown or empty key selects the first duty, which is how startAdd
    // starts on it.
    const int at = comDuty->findData(select);
    comDuty->setCurrentIndex(at >= 0 ? at : 0);
}

void TF_User_Sele::startAdd()
{
    mode_ = QStringLiteral("add");
    uSn_.clear();
    for (QLineEdit *box : {tname, ttele, taddress, tnote}) box->clear();
    // An empty key selects the first duty in the list.
    fillDuties({});
    comZt->setCurrentIndex(0);
    tname->setFocus();
}

void TF_User_Sele::startModify(const QString &uSn, const StaffEntry &entry)
{
    mode_ = QStringLiteral("modi");
    uSn_ = uSn;
    tname->setText(entry.name);
    ttele->setText(entry.tele);
    taddress->setText(entry.address);
    tnote->setText(entry.note);
    fillDuties(entry.dutySn);
    // findText returns -1 for a state not in the list, and qMax turns that into index 0.
    comZt->setCurrentIndex(qMax(0, comZt->findText(entry.state)));
}

void TF_User_Sele::btnOKClick()
{
    // The duty is stored by its key from the item data, while the state is stored as its displayed
    // text.
    const StaffEntry entry{tname->text(), comDuty->currentData().toString(), comZt->currentText(),
                           ttele->text(), taddress->text(), tnote->text()};
    const bool done = ui::runAction(this, [&] {
        // mode_ set by startModify routes to modifyStaff with the saved code; any other mode adds.
        return mode_ == QLatin1String("modi") ? modifyStaff(uSn_, entry) : addStaff(entry);
    });
    if (done) accept();
}

void TF_User_Sele::btnDutyAddClick()
{
    TF_Duty *screen = ui::keptScreen(duties_, this);
    // The combo is reloaded in both branches so that a duty added in the duty screen appears. A
    // non-empty chosen key is selected; otherwise the key that was selected before is kept.
    if (screen->exec() == QDialog::Accepted && !screen->chosen().isEmpty()) fillDuties(screen->chosen());
    else fillDuties(comDuty->currentData().toString());
}

}  // namespace reports
