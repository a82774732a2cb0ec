/*
 * Records a new leave for one member: the operator picks the member, sets begin and end dates and
 * a note, and save hands these with the current operator to addLeave. The member is known only
 * through hySn_, which showMember sets from the picker or from the caller's member sn, and which
 * is cleared whenever the card number is typed by hand. prepare must run before each showing; it
 * resets every control and decides whether the card field and the picker button are offered.
 * prepare also hides the embedded MemberPicker; while it is shown, F5 and Esc go to it and the
 * dialog grows to fit its list.
 */
#include "members/tf_hyqj_add.h"

#include "members/core/leave.h"
#include "members/core/memberrecords.h"
#include "members/memberpicker.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "ui/action.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace members {

TF_Hyqj_Add::TF_Hyqj_Add(QWidget *parent) : ui::BaseDialog(parent)
{
    using ui::named;
    setObjectName(QStringLiteral("TF_Hyqj_Add"));
    setWindowTitle(QStringLiteral("会员请假"));
    setModal(true);

    hy_bh = named(new QLineEdit, "hy_bh");
    // Card numbers are capped at 16 characters.
    hy_bh->setMaxLength(16);
    btnJsr = ui::button(QStringLiteral("..."), QStringLiteral("btnJsr"), this, false);
    hy_name = named(new QLabel, "hy_name");
    hk_name = named(new QLabel, "hk_name");
    hy_kkrq = named(new QLabel, "hy_kkrq");
    hy_dqrq = named(new QLabel, "hy_dqrq");
    hy_status = named(new QLabel, "hy_status");
    auto *memberGroup = new QGroupBox(QStringLiteral("会员信息"));
    auto *info = new QGridLayout(memberGroup);
    auto *cardRow = new QHBoxLayout;
    cardRow->addWidget(hy_bh, 1);
    cardRow->addWidget(btnJsr);
    info->addWidget(new QLabel(QStringLiteral("会员卡号：")), 0, 0, Qt::AlignRight);
    info->addLayout(cardRow, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("会员姓名：")), 0, 2, Qt::AlignRight);
    info->addWidget(hy_name, 0, 3);
    info->addWidget(new QLabel(QStringLiteral("会员类型：")), 1, 0, Qt::AlignRight);
    info->addWidget(hk_name, 1, 1);
    info->addWidget(new QLabel(QStringLiteral("开卡日期：")), 1, 2, Qt::AlignRight);
    info->addWidget(hy_kkrq, 1, 3);
    info->addWidget(new QLabel(QStringLiteral("到期日期：")), 2, 0, Qt::AlignRight);
    info->addWidget(hy_dqrq, 2, 1);
    info->addWidget(new QLabel(QStringLiteral("会员状态：")), 2, 2, Qt::AlignRight);
    info->addWidget(hy_status, 2, 3);
    for (QLabel *label : {hy_name, hk_name, hy_kkrq, hy_dqrq, hy_status}) label->setMinimumWidth(120);
    info->setColumnStretch(1, 1);
    info->setColumnStretch(3, 1);

    tbegin = named(new QDateEdit, "tbegin");
    tend = named(new QDateEdit, "tend");
    for (QDateEdit *edit : {tbegin, tend}) {
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
        // A change to either date recomputes the day count label.
        connect(edit, &QDateEdit::dateChanged, this, &TF_Hyqj_Add::showDays);
    }
    hqts = named(new QLabel, "hqts");
    hq_note = named(new QLineEdit, "hq_note");
    hq_note->setMaxLength(64);
    auto *leaveGroup = new QGroupBox(QStringLiteral("登记内容"));
    auto *entry = new QGridLayout(leaveGroup);
    entry->addWidget(new QLabel(QStringLiteral("开始时间：")), 0, 0, Qt::AlignRight);
    entry->addWidget(tbegin, 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("结束时间：")), 0, 2, Qt::AlignRight);
    entry->addWidget(tend, 0, 3);
    auto *daysRow = new QHBoxLayout;
    daysRow->addWidget(hqts);
    daysRow->addWidget(new QLabel(QStringLiteral("天")));
    daysRow->addStretch(1);
    entry->addWidget(new QLabel(QStringLiteral("请假天数：")), 1, 0, Qt::AlignRight);
    entry->addLayout(daysRow, 1, 1);
    entry->addWidget(new QLabel(QStringLiteral("备注信息：")), 2, 0, Qt::AlignRight);
    entry->addWidget(hq_note, 2, 1, 1, 3);
    entry->setColumnStretch(1, 1);
    entry->setColumnStretch(3, 1);

    auto *btnSave = ui::button(QStringLiteral("保存(F5)"), QStringLiteral("btnOK"), this, false);
    auto *btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, false);
    connect(btnSave, &QPushButton::clicked, this, &TF_Hyqj_Add::save);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // The picker has no parent until the layout below adds it to the dialog.
    picker_ = new MemberPicker;
    // A card number typed by hand chooses nobody: only the picker does.
    connect(hy_bh, &QLineEdit::textEdited, this, [this] {
        // Dropping hySn_ here means save sends no member unless the picker chooses again.
        hySn_.clear();
        for (QLabel *label : {hy_name, hk_name, hy_kkrq, hy_dqrq, hy_status}) label->clear();
    });
    connect(btnJsr, &QPushButton::clicked, this, [this] { picker_->open(); });
    // The dialog grows by the list while the picker is open.
    connect(picker_, &MemberPicker::shownChanged, this, [this](bool shown) {
        // The layout is activated first so sizeHint and minimumSizeHint count the picker's new
        // visibility; on show the height only grows, on hide it falls back to the minimum.
        layout()->activate();
        resize(width(), shown ? std::max(height(), sizeHint().height()) : minimumSizeHint().height());
    });
    // Only the member sn is used; the second argument of picked is ignored.
    connect(picker_, &MemberPicker::picked, this, [this](const QString &hySn, const QString &) { showMember(hySn); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memberGroup);
    layout->addWidget(leaveGroup);
    layout->addLayout(ui::buttonRow({btnSave, btnExit}));
    layout->addWidget(picker_);
    setMinimumWidth(520);
}

void TF_Hyqj_Add::prepare(const QString &hySn)
{
    picker_->hide();
    // Everything from an earlier use is cleared, hySn_ included, so a cancelled entry cannot carry
    // its member into this one.
    hySn_.clear();
    hy_bh->clear();
    for (QLabel *label : {hy_name, hk_name, hy_kkrq, hy_dqrq, hy_status}) label->clear();
    const QDate today = db::Clock::today();
    tbegin->setDate(today);
    // A new leave defaults to today through today plus 30 days; showDays is also called directly
    // because dateChanged fires only when a date actually changes.
    tend->setDate(today.addDays(30));
    showDays();
    hq_note->clear();
    // A non-empty sn fixes the member from the caller: card entry and the picker button are
    // withdrawn and the member's details load at once.
    const bool fromConsole = !hySn.isEmpty();
    hy_bh->setEnabled(!fromConsole);
    btnJsr->setVisible(!fromConsole);
    if (fromConsole) showMember(hySn);
    else hy_bh->setFocus();
}

void TF_Hyqj_Add::showMember(const QString &hySn)
{
    std::optional<LeaveMember> member;
    // On a failed load or an unknown sn nothing changes, so hySn_ keeps its previous value, which
    // is empty right after prepare.
    if (!ui::runAction(this, [&] { member = loadLeaveMember(hySn); }) || !member) return;
    hySn_ = member->hySn;
    hy_bh->setText(member->cardNo);
    hy_name->setText(member->name);
    hk_name->setText(member->typeName);
    hy_kkrq->setText(member->opened);
    hy_dqrq->setText(member->expiry);
    hy_status->setText(statusText(member->status));
}

// The count comes from leaveDays, so how the days are counted stays in the leave module.
void TF_Hyqj_Add::showDays() { hqts->setText(QString::number(leaveDays(tbegin->date(), tend->date()))); }

void TF_Hyqj_Add::save()
{
    NewLeave leave;
    // The typed card text is sent even when no member was picked and the sn is empty.
    leave.cardNo = hy_bh->text();
    // A member chosen whose card is unopened is refused like no member.
    leave.hySn = hy_kkrq->text().isEmpty() ? QString() : hySn_;
    leave.begin = tbegin->date();
    leave.end = tend->date();
    leave.note = hq_note->text();
    // The operator recorded is the one logged into the current session.
    leave.operatorName = app::session().currentOperator;
    // The dialog is accepted only when runAction reports addLeave as successful; otherwise it
    // stays open with the entry intact.
    if (ui::runAction(this, [&] { return addLeave(leave); })) accept();
}

void TF_Hyqj_Add::keyPressEvent(QKeyEvent *event)
{
    // While the picker is shown, F5 confirms its choice and Esc cancels it instead of saving or
    // closing the dialog; with it hidden, both keys go to the base dialog.
    if (!picker_->isHidden()) {
        if (event->key() == Qt::Key_F5) {
            picker_->confirm();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            picker_->cancel();
            event->accept();
            return;
        }
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace members
