/*
 * Runs the return of a rented locker. prepare looks up who holds the given locker, fills the
 * read-only labels, works out the overdue days and the late fee, and shows the fee row only when
 * the rental is overdue. btnSaveClick then sends the stored locker number and that fee to
 * returnLocker, and closes the dialog only when no refusal comes back. prepare must have succeeded
 * before btnSaveClick, because lockerSn_ is set only there.
 */
#include "services/tf_hyxf_ygtg.h"

#include "admin/core/rights.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "services/core/lockers.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace services {

TF_Hyxf_Ygtg::TF_Hyxf_Ygtg(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hyxf_Ygtg"));
    setWindowTitle(QStringLiteral("会员衣柜退柜"));
    auto *group = new QGroupBox(QStringLiteral("衣柜信息"), this);
    yg_sn = ui::named(new QLabel(group), "yg_sn");
    yg_name = ui::named(new QLabel(group), "yg_name");
    hy_name = ui::named(new QLabel(group), "hy_name");
    yc_yj = ui::named(new QLabel(group), "yc_yj");
    yc_end = ui::named(new QLabel(group), "yc_end");
    yc_note = ui::named(new QLabel(group), "yc_note");
    ygmsg = ui::named(new QLabel(group), "ygmsg");
    ygmsg->setStyleSheet(QStringLiteral("color: #c00000;"));
    tznj = ui::named(new QLineEdit(group), "tznj");
    ui::moneyInput(tznj, 7);
    znjLabel = new QLabel(QStringLiteral("滞纳金："), group);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("衣柜编号："), yg_sn);
    form->addRow(QStringLiteral("衣柜名称："), yg_name);
    form->addRow(QStringLiteral("租用会员："), hy_name);
    form->addRow(QStringLiteral("押　　金："), yc_yj);
    form->addRow(QStringLiteral("到期日期："), yc_end);
    form->addRow(QStringLiteral("备　　注："), yc_note);
    form->addRow(QString(), ygmsg);
    form->addRow(znjLabel, tznj);
    btnSave = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnSave"), this, false);
    btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({btnSave, btnExit}));
    connect(btnSave, &QPushButton::clicked, this, &TF_Hyxf_Ygtg::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(340, 300);
}

bool TF_Hyxf_Ygtg::prepare(const QString &lockerSn)
{
    HeldRental held;
    // A recordId of 0 means nobody holds the locker: the lambda returns the not-rented text as a
    // refusal, and prepare returns false before any label or lockerSn_ changes.
    if (!ui::runAction(this, [&]() -> QString {
            held = heldRental(lockerSn);
            return held.recordId == 0 ? lockermsg::notRented() : QString();
        }))
        return false;
    lockerSn_ = lockerSn;
    yg_sn->setText(held.lockerSn);
    yg_name->setText(held.lockerName);
    hy_name->setText(held.holderName);
    yc_yj->setText(held.deposit.display());
    yc_end->setText(held.endDate);
    yc_note->setText(held.note);
    const int days = overdueDays(held.endDate, db::Clock::today());
    const db::Money fee = lateFee(app::session().params.cs_ygje, days);
    ygmsg->setText(days > 0 ? lockermsg::overdue(days) : QString());
    tznj->setText(fee.toFixed2());
    // When days is 0 or less, the message, label and fee box are all hidden, and btnSaveClick
    // reads that as no fee to charge.
    for (QWidget *w : {static_cast<QWidget *>(ygmsg), static_cast<QWidget *>(znjLabel), static_cast<QWidget *>(tznj)})
        w->setVisible(days > 0);
    // Without the ChangeLateFee right, the computed fee is shown but cannot be edited.
    tznj->setEnabled(admin::granted(app::session().currentRole, admin::Right::ChangeLateFee));
    btnSave->setFocus();
    return true;
}

void TF_Hyxf_Ygtg::btnSaveClick()
{
    // isHidden follows the setVisible call made in prepare, so a return that is not overdue sends
    // a default Money rather than whatever text tznj still holds.
    const db::Money fee = !tznj->isHidden() ? ui::typedAmount(tznj) : db::Money();
    // A non-empty refusal keeps the dialog open; only a return without one accepts it.
    if (ui::runAction(this, [&] { return returnLocker(lockerSn_, fee, app::session().currentOperator).refusal; }))
        accept();
}

}  // namespace services
