/*
 * Drives the locker-rental dialog. prepare resets the form and loads one locker by number. The
 * tool button opens the member picker, and its picked signal feeds takeMember. btnSaveClick turns
 * the form into a RentRequest for rentLocker. hySn_ carries the picked member from takeMember to
 * the save, and outcome_ records the result for the caller after accept. prepare is what clears
 * member, dates and outcome, so it belongs before each exec.
 */
#include "services/tf_yggl_cz.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "members/core/memberrecords.h"
#include "members/memberpicker.h"
#include "services/core/lockers.h"
#include "services/lockerscreens.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace services {

using db::Money;

namespace {

// Date editor in year-month-day form with a calendar popup, used for both rental dates.
QDateEdit *dateBox(QWidget *parent, const char *name)
{
    auto *box = ui::named(new QDateEdit(parent), name);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
    return box;
}

// Display-only field whose text is set by code, such as the locker number and deposit.
QLineEdit *readOnlyBox(QWidget *parent, const char *name)
{
    auto *box = ui::named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    return box;
}

}  // namespace

TF_Yggl_Cz::TF_Yggl_Cz(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Yggl_Cz"));
    setWindowTitle(QStringLiteral("出租衣柜"));

    auto *memberGroup = new QGroupBox(QStringLiteral("会员信息"), this);
    hy_bh = readOnlyBox(memberGroup, "hy_bh");
    btnSele = ui::named(new QToolButton(memberGroup), "btnSele");
    btnSele->setText(QStringLiteral("…"));
    hy_name = ui::named(new QLabel(memberGroup), "hy_name");
    hk_name = ui::named(new QLabel(memberGroup), "hk_name");
    hy_dqrq = ui::named(new QLabel(memberGroup), "hy_dqrq");
    auto *cardRow = new QHBoxLayout;
    cardRow->addWidget(hy_bh, 1);
    cardRow->addWidget(btnSele);
    auto *memberForm = new QFormLayout(memberGroup);
    memberForm->addRow(QStringLiteral("会员卡号："), cardRow);
    memberForm->addRow(QStringLiteral("会员姓名："), hy_name);
    memberForm->addRow(QStringLiteral("会员类型："), hk_name);
    memberForm->addRow(QStringLiteral("到期日期："), hy_dqrq);
    // Starts hidden so the dialog opens at its compact 620×360 size. btnSele shows it, and
    // takeMember and prepare hide it again.
    RzPanel_Hy = ui::named(new members::MemberPicker(this), "RzPanel_Hy");
    RzPanel_Hy->view()->setMinimumHeight(200);
    RzPanel_Hy->hide();

    auto *rentGroup = new QGroupBox(QStringLiteral("长期租用"), this);
    yg_sn = readOnlyBox(rentGroup, "yg_sn");
    yg_name = readOnlyBox(rentGroup, "yg_name");
    yc_yj = readOnlyBox(rentGroup, "yc_yj");
    yc_zj = ui::named(new QLineEdit(rentGroup), "yc_zj");
    ui::moneyInput(yc_zj, 7);
    tJe = readOnlyBox(rentGroup, "tJe");
    yc_begin = dateBox(rentGroup, "yc_begin");
    yc_end = dateBox(rentGroup, "yc_end");
    yc_note = ui::named(new QLineEdit(rentGroup), "yc_note");
    yc_note->setMaxLength(64);
    auto *rentForm = new QFormLayout(rentGroup);
    rentForm->addRow(QStringLiteral("衣柜编号："), yg_sn);
    rentForm->addRow(QStringLiteral("衣柜名称："), yg_name);
    rentForm->addRow(QStringLiteral("押金："), yc_yj);
    rentForm->addRow(QStringLiteral("租金："), yc_zj);
    rentForm->addRow(QStringLiteral("金额合计："), tJe);
    rentForm->addRow(QStringLiteral("起始日期："), yc_begin);
    rentForm->addRow(QStringLiteral("结束日期："), yc_end);
    rentForm->addRow(QStringLiteral("备　　注："), yc_note);

    chkPrin = ui::named(new QCheckBox(QStringLiteral("打印出租小票"), this), "chkPrin");
    btnSave = ui::button(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), this, false);
    btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkPrin);
    bottom->addStretch(1);
    bottom->addWidget(btnSave);
    bottom->addWidget(btnExit);

    auto *groups = new QHBoxLayout;
    groups->addWidget(memberGroup, 1);
    groups->addWidget(rentGroup, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(RzPanel_Hy, 1);
    layout->addLayout(bottom);
    resize(620, 360);

    // Grows the window to at least 640 px so the picker's list fits. A 620×360 dialog becomes
    // 620×640, and a taller one keeps its height.
    connect(btnSele, &QToolButton::clicked, this, [this] {
        RzPanel_Hy->open();
        resize(width(), qMax(height(), 640));
    });
    connect(RzPanel_Hy, &members::MemberPicker::picked, this, [this](const QString &hySn) { takeMember(hySn); });
    // Each edit to the rent recomputes tJe, so the total follows what is typed.
    connect(yc_zj, &QLineEdit::textChanged, this, &TF_Yggl_Cz::updateTotal);
    connect(btnSave, &QPushButton::clicked, this, &TF_Yggl_Cz::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Decided at call time from the picker's visibility, so showing or hiding the picker switches the
// target without extra state.
QPushButton *TF_Yggl_Cz::confirmButton() const
{
    return RzPanel_Hy->isVisible() ? RzPanel_Hy->okButton() : btnSave;
}

// Clears every field before the locker query, so a failed lookup leaves no earlier member or
// amounts. Returns false when the action fails or the row has an empty sn.
bool TF_Yggl_Cz::prepare(const QString &lockerSn)
{
    hySn_.clear();
    outcome_.clear();
    RzPanel_Hy->hide();
    resize(620, 360);
    hy_bh->clear();
    hy_name->clear();
    hk_name->clear();
    hy_dqrq->clear();
    const QDate today = db::Clock::today();
    yc_begin->setDate(today);
    yc_end->setDate(defaultRentalEnd(today));
    // Rent starts at 0, so the total equals the deposit until a rent is typed.
    yc_zj->setText(QStringLiteral("0"));
    yc_note->clear();
    chkPrin->setChecked(false);
    LockerRow locker;
    if (!ui::runAction(this, [&] { locker = findLocker(lockerSn); })) return false;
    if (locker.sn.isEmpty()) return false;
    yg_sn->setText(locker.sn);
    yg_name->setText(locker.name);
    yc_yj->setText(locker.deposit.toFixed2());
    // Runs after yc_yj is filled, because the total reads the deposit from that field. For
    // example, deposit 50.00 and rent 0 show 50.00.
    updateTotal();
    btnSele->setFocus();
    return true;
}

// When the lookup fails or returns no row, hySn_ and the fields keep their old values and the
// picker stays open.
void TF_Yggl_Cz::takeMember(const QString &hySn)
{
    QVariantMap row;
    if (!ui::runAction(this, [&] { row = members::loadMember(hySn); }) || row.isEmpty()) return;
    hySn_ = hySn;
    hy_bh->setText(row.value(QStringLiteral("hy_bh")).toString());
    hy_name->setText(row.value(QStringLiteral("hy_name")).toString());
    hk_name->setText(row.value(QStringLiteral("hk_name")).toString());
    hy_dqrq->setText(row.value(QStringLiteral("hy_dqrq")).toString());
    RzPanel_Hy->hide();
    yc_zj->setFocus();
}

void TF_Yggl_Cz::updateTotal()
{
    // For example, rent 120 and deposit 50.00 give 170.00.
    tJe->setText((ui::typedAmount(yc_zj) + ui::typedAmount(yc_yj)).toFixed2());
}

// Checks come in one action: a member is shown, the dates pass against today, and whether the
// member holds another locker. Only then does it ask about replacing that locker and run
// rentLocker. A refusal leaves the dialog open.
void TF_Yggl_Cz::btnSaveClick()
{
    // Read once, so the checks and the rental use the same day.
    const QDate today = db::Clock::today();
    RentRequest r;
    r.lockerSn = yg_sn->text();
    r.hySn = hySn_;
    r.begin = yc_begin->date();
    r.end = yc_end->date();
    r.rent = ui::typedAmount(yc_zj);
    r.deposit = ui::typedAmount(yc_yj);
    r.note = yc_note->text();
    r.operatorName = app::session().currentOperator;
    // Filled only when both earlier checks pass. Empty means the member holds no other locker.
    QString held;
    const bool checked = ui::runAction(this, [&]() -> QString {
        if (hy_bh->text().isEmpty()) return lockermsg::noMember();
        const QString dates = checkRentalDates(r.begin, r.end, today);
        if (!dates.isEmpty()) return dates;
        held = heldLocker(r.hySn);
        return QString();
    });
    if (!checked) return;
    if (!held.isEmpty()) {
        // Declining writes nothing and keeps the dialog open. Agreeing sets replaceHeld for
        // rentLocker.
        if (!ui::askYesNo(lockermsg::askReplace(held), this)) return;
        r.replaceHeld = true;
    }
    const bool rented = ui::runAction(this, [&]() -> QString {
        const RentResult result = rentLocker(r, today);
        // Set only when there is no refusal: "ok2" when result.replaced names a locker, else "ok".
        if (result.refusal.isEmpty()) outcome_ = result.replaced.isEmpty() ? QStringLiteral("ok") : QStringLiteral("ok2");
        return result.refusal;
    });
    if (!rented) return;
    if (chkPrin->isChecked())
        showLockerReceipt(this, QStringLiteral("ygxp"),
                          {{QStringLiteral("hybh"), hy_bh->text()},
                           {QStringLiteral("hyname"), hy_name->text()},
                           {QStringLiteral("hkname"), hk_name->text()},
                           {QStringLiteral("hydqrq"), hy_dqrq->text()},
                           {QStringLiteral("ygsn"), r.lockerSn},
                           {QStringLiteral("ygname"), yg_name->text()},
                           {QStringLiteral("ycyj"), r.deposit.toFixed2()},
                           {QStringLiteral("yczj"), r.rent.toFixed2()},
                           {QStringLiteral("zje"), (r.rent + r.deposit).toFixed2()},
                           {QStringLiteral("ycbegin"), r.begin.toString(QStringLiteral("yyyy-MM-dd"))},
                           {QStringLiteral("ycend"), r.end.toString(QStringLiteral("yyyy-MM-dd"))},
                           {QStringLiteral("ycnote"), r.note}});
    // Reached only after a rental went through, so an Accepted result always comes with outcome_
    // set.
    accept();
}

}  // namespace services
