/*
 * Builds and runs the dialog that ends a member's leave early. The constructor lays out read-only
 * member labels, the leave's start and end labels and one date box. prepare reads the leave and
 * its member inside one runAction, fills the labels and stores the leave id. save needs that id,
 * so prepare has to run first; save sends the id and the chosen day to endLeaveEarly.
 */
#include "members/tf_hyqj_xj.h"

#include "members/core/leave.h"
#include "members/core/memberrecords.h"

#include "db/clock.h"
#include "ui/action.h"
#include "ui/messages.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace members {

TF_Hyqj_Xj::TF_Hyqj_Xj(QWidget *parent) : ui::BaseDialog(parent)
{
    using ui::named;
    setObjectName(QStringLiteral("TF_Hyqj_Xj"));
    setWindowTitle(QStringLiteral("会员销假"));
    setModal(true);

    hy_bh = named(new QLabel, "hy_bh");
    hy_name = named(new QLabel, "hy_name");
    hk_name = named(new QLabel, "hk_name");
    hy_kkrq = named(new QLabel, "hy_kkrq");
    hy_dqrq = named(new QLabel, "hy_dqrq");
    hy_status = named(new QLabel, "hy_status");
    auto *memberGroup = new QGroupBox(QStringLiteral("会员信息"));
    auto *info = new QGridLayout(memberGroup);
    const QList<QPair<QString, QLabel *>> pairs{
        {QStringLiteral("会员卡号："), hy_bh},   {QStringLiteral("会员姓名："), hy_name},
        {QStringLiteral("会员类型："), hk_name}, {QStringLiteral("开卡日期："), hy_kkrq},
        {QStringLiteral("到期日期："), hy_dqrq}, {QStringLiteral("会员状态："), hy_status}};
    for (int i = 0; i < pairs.size(); ++i) {
        // The six pairs fill three rows of two: pair i goes to row i / 2, its caption to column (i
        // % 2) * 2 and its value one column to the right. For example, i = 3 (开卡日期) lands in row
        // 1, with the caption in column 2 and the value in column 3.
        info->addWidget(new QLabel(pairs[i].first), i / 2, (i % 2) * 2, Qt::AlignRight);
        pairs[i].second->setMinimumWidth(120);
        info->addWidget(pairs[i].second, i / 2, (i % 2) * 2 + 1);
    }
    // Only the value columns 1 and 3 stretch, so the captions keep their width when the dialog
    // widens.
    info->setColumnStretch(1, 1);
    info->setColumnStretch(3, 1);

    hq_begin = named(new QLabel, "hq_begin");
    hq_end = named(new QLabel, "hq_end");
    txj = named(new QDateEdit, "txj");
    txj->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    txj->setCalendarPopup(true);
    auto *leaveGroup = new QGroupBox(QStringLiteral("销假信息"));
    auto *entry = new QGridLayout(leaveGroup);
    entry->addWidget(new QLabel(QStringLiteral("开始时间：")), 0, 0, Qt::AlignRight);
    entry->addWidget(hq_begin, 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("结束时间：")), 0, 2, Qt::AlignRight);
    entry->addWidget(hq_end, 0, 3);
    entry->addWidget(new QLabel(QStringLiteral("销假时间：")), 1, 0, Qt::AlignRight);
    entry->addWidget(txj, 1, 1);
    // The explanatory note spans the two columns to the right of the date box.
    entry->addWidget(new QLabel(QStringLiteral("销假时间是会员假期结束的时间")), 1, 2, 1, 2);

    auto *btnSave = ui::button(QStringLiteral("保存(F5)"), QStringLiteral("btnOK"), this, false);
    auto *btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, false);
    connect(btnSave, &QPushButton::clicked, this, &TF_Hyqj_Xj::save);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memberGroup);
    layout->addWidget(leaveGroup);
    layout->addLayout(ui::buttonRow({btnSave, btnExit}));
    setMinimumWidth(480);
}

bool TF_Hyqj_Xj::prepare(qint64 leaveId)
{
    std::optional<LeaveRow> leave;
    std::optional<LeaveMember> member;
    // Both reads run in one action, so a failure in either makes prepare return false. The member
    // is read only when the leave was found.
    const bool read = ui::runAction(this, [&] {
        leave = loadLeave(leaveId);
        if (leave) member = loadLeaveMember(leave->hySn);
    });
    if (!read) return false;
    // A missing leave differs from a failed read: here the read succeeded but found no row, and
    // the operator is told so.
    if (!leave) {
        ui::showInfo(leavemsg::gone, this);
        return false;
    }
    id_ = leave->id;
    // An absent member leaves the member labels empty rather than refusing, so the leave can still
    // be ended.
    hy_bh->setText(member ? member->cardNo : QString());
    hy_name->setText(member ? member->name : QString());
    hk_name->setText(member ? member->typeName : QString());
    hy_kkrq->setText(member ? member->opened : QString());
    hy_dqrq->setText(member ? member->expiry : QString());
    hy_status->setText(member ? statusText(member->status) : QString());
    hq_begin->setText(leave->begin);
    hq_end->setText(leave->end);
    // The proposed end day is today as db::Clock reports it.
    txj->setDate(db::Clock::today());
    return true;
}

void TF_Hyqj_Xj::save()
{
    // accept runs only when runAction returns true; the day in txj is handed to endLeaveEarly with
    // the stored id.
    if (ui::runAction(this, [this] { return endLeaveEarly(id_, txj->date()); })) accept();
}

}  // namespace members
