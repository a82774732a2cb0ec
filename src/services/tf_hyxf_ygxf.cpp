/*
 * Renews a member's locker rental. prepare finds the member's current rental, shows it and
 * proposes a new end date. It computes the overdue days and late fee the same way the locker
 * return does, resets the payment fields and loads the locker's rental history into cxGrid.
 * btnOKClick packs the chosen end date, the renewal amount, the fee and the operator into a
 * RenewRequest for renewLocker, and on success can print a receipt before accepting. hySn_ is set
 * only by a successful prepare, and it ties the two calls together.
 */
#include "services/tf_hyxf_ygxf.h"

#include "admin/core/rights.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "services/core/lockers.h"
#include "services/lockerscreens.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/listgrid.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace services {

TF_hyxf_Ygxf::TF_hyxf_Ygxf(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_hyxf_Ygxf"));
    setWindowTitle(QStringLiteral("衣柜续费"));
    auto *info = new QGroupBox(QStringLiteral("衣柜信息"), this);
    yg_sn = ui::named(new QLabel(info), "yg_sn");
    yg_name = ui::named(new QLabel(info), "yg_name");
    hy_name = ui::named(new QLabel(info), "hy_name");
    yc_end = ui::named(new QLabel(info), "yc_end");
    yc_yj = ui::named(new QLabel(info), "yc_yj");
    auto *infoForm = new QFormLayout(info);
    infoForm->addRow(QStringLiteral("衣柜编号："), yg_sn);
    infoForm->addRow(QStringLiteral("衣柜名称："), yg_name);
    infoForm->addRow(QStringLiteral("租用会员："), hy_name);
    infoForm->addRow(QStringLiteral("到期日期："), yc_end);
    infoForm->addRow(QStringLiteral("押　　金："), yc_yj);

    auto *pay = new QGroupBox(QStringLiteral("衣柜续费交费"), this);
    tdate1 = ui::named(new QDateEdit(pay), "tdate1");
    tdate1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate1->setCalendarPopup(true);
    yc_zj = ui::named(new QLineEdit(pay), "yc_zj");
    ui::moneyInput(yc_zj, 7);
    tznj = ui::named(new QLineEdit(pay), "tznj");
    ui::moneyInput(tznj, 7);
    znjLabel = new QLabel(QStringLiteral("滞纳金："), pay);
    ygmsg = ui::named(new QLabel(pay), "ygmsg");
    ygmsg->setStyleSheet(QStringLiteral("color: #c00000;"));
    yc_note = ui::named(new QLineEdit(pay), "yc_note");
    yc_note->setMaxLength(64);
    auto *payForm = new QFormLayout(pay);
    payForm->addRow(QStringLiteral("结束日期："), tdate1);
    payForm->addRow(QStringLiteral("续费金额："), yc_zj);
    payForm->addRow(znjLabel, tznj);
    payForm->addRow(QString(), ygmsg);
    payForm->addRow(QStringLiteral("备　　注："), yc_note);

    auto *historyGroup = new QGroupBox(QStringLiteral("历史租用记录"), this);
    cxGrid = ui::named(new ui::ListGrid(historyGroup), "cxGrid");
    cxGrid->setColumns({{QStringLiteral("yg_sn"), QStringLiteral("衣柜编号"), ui::ColumnKind::Text, 70},
                        {QStringLiteral("yc_begin"), QStringLiteral("开始日期"), ui::ColumnKind::Text, 85},
                        {QStringLiteral("yc_end"), QStringLiteral("结束日期"), ui::ColumnKind::Text, 85},
                        {QStringLiteral("yc_zj"), QStringLiteral("租金"), ui::ColumnKind::Money, 80},
                        {QStringLiteral("yc_yj"), QStringLiteral("押金"), ui::ColumnKind::Money, 80},
                        {QStringLiteral("yc_note"), QStringLiteral("备注"), ui::ColumnKind::Text, 120}});
    (new QVBoxLayout(historyGroup))->addWidget(cxGrid);

    // prepare unchecks this every time, so a receipt is printed only when the operator asks for
    // one on this renewal.
    chkPrin = ui::named(new QCheckBox(QStringLiteral("打印续费小票"), this), "chkPrin");
    btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this, false);
    btnCancel = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnCancel"), this, false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkPrin);
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    auto *groups = new QHBoxLayout;
    groups->addWidget(info, 1);
    groups->addWidget(pay, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(historyGroup, 1);
    layout->addLayout(bottom);
    resize(640, 480);
    connect(btnOK, &QPushButton::clicked, this, &TF_hyxf_Ygxf::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Formats whatever date tdate1 holds; btnOKClick reads it for the receipt's ycend after
// renewLocker has taken the same date.
QString TF_hyxf_Ygxf::newEnd() const { return tdate1->date().toString(QStringLiteral("yyyy-MM-dd")); }

bool TF_hyxf_Ygxf::prepare(const QString &hySn)
{
    HeldRental held;
    // A recordId of 0 means the member holds no locker: the holdsNone text becomes the refusal,
    // and prepare returns false before hySn_ or any field changes.
    if (!ui::runAction(this, [&]() -> QString {
            held = memberRental(hySn);
            return held.recordId == 0 ? lockermsg::holdsNone() : QString();
        }))
        return false;
    hySn_ = hySn;
    // today is read once, so the proposed end and the overdue days are computed against the same
    // day.
    const QDate today = db::Clock::today();
    yg_sn->setText(held.lockerSn);
    yg_name->setText(held.lockerName);
    hy_name->setText(held.holderName);
    yc_end->setText(held.endDate);
    yc_yj->setText(held.deposit.display());
    tdate1->setDate(proposedRenewalEnd(held.endDate, today));
    // Same rule as the locker return: the fee row is shown only for a positive number of overdue
    // days, and the fee is editable only with the ChangeLateFee right.
    const int days = overdueDays(held.endDate, today);
    ygmsg->setText(days > 0 ? lockermsg::overdue(days) : QString());
    tznj->setText(lateFee(app::session().params.cs_ygje, days).toFixed2());
    for (QWidget *w : {static_cast<QWidget *>(ygmsg), static_cast<QWidget *>(znjLabel), static_cast<QWidget *>(tznj)})
        w->setVisible(days > 0);
    tznj->setEnabled(admin::granted(app::session().currentRole, admin::Right::ChangeLateFee));
    // The amount, note and print choice are reset here because the dialog object keeps its
    // widgets' values between prepare calls.
    yc_zj->setText(QStringLiteral("0"));
    yc_note->clear();
    chkPrin->setChecked(false);
    const db::Statement q = rentalHistoryStatement(held.lockerSn);
    // The history load's result is ignored, so a failing history query still lets prepare return
    // true.
    ui::runAction(this, [&] { cxGrid->setQuery(q.sql, q.binds); });
    yc_zj->setFocus();
    return true;
}

void TF_hyxf_Ygxf::btnOKClick()
{
    RenewRequest r;
    r.hySn = hySn_;
    r.newEnd = tdate1->date();
    r.amount = ui::typedAmount(yc_zj);
    // A hidden fee row sends a default Money, so a rental that was not overdue is renewed without
    // a fee.
    r.fee = !tznj->isHidden() ? ui::typedAmount(tznj) : db::Money();
    r.operatorName = app::session().currentOperator;
    // renewLocker is given today explicitly. A non-empty result keeps the dialog open, so nothing
    // is printed or accepted after a refusal.
    if (!ui::runAction(this, [&] { return renewLocker(r, db::Clock::today()); })) return;
    // The receipt takes the amount and fee from the request as sent, with two decimals. The names
    // and deposit come from the labels that prepare filled, and ygmsg is empty when the rental was
    // not overdue.
    if (chkPrin->isChecked())
        showLockerReceipt(this, QStringLiteral("ygxp_xf"),
                          {{QStringLiteral("hyname"), hy_name->text()},
                           {QStringLiteral("ygsn"), yg_sn->text()},
                           {QStringLiteral("ygname"), yg_name->text()},
                           {QStringLiteral("ycyj"), yc_yj->text()},
                           {QStringLiteral("yczj"), r.amount.toFixed2()},
                           {QStringLiteral("znj"), r.fee.toFixed2()},
                           {QStringLiteral("ygmsg"), ygmsg->text()},
                           {QStringLiteral("ycend"), newEnd()},
                           {QStringLiteral("ycnote"), yc_note->text()}});
    accept();
}

}  // namespace services
