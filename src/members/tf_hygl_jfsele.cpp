/*
 * Runs the renewal prompt for an expired card. It shows the card with its old and new type, and
 * offers two ways to count the new expiry date, each with the resulting date beside it. prepare
 * copies a PromptInfo in and resets the choice to counting the days again from today. ask runs the
 * prompt modally and reads the two choices back as a PromptAnswer. recompute keeps the two date
 * labels and the open-now tick in step with the chosen radio button.
 */
#include "members/tf_hygl_jfsele.h"

#include "db/clock.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace members {
TF_Hygl_JfSele::TF_Hygl_JfSele(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hygl_JfSele"));
    setWindowTitle(QStringLiteral("续费提示"));
    setModal(true);

    lbh = ui::named(new QLabel, "hy_bh");
    lname = ui::named(new QLabel, "hy_name");
    lje = ui::named(new QLabel, "xfje");
    llx = ui::named(new QLabel, "hk_name");
    lxflx = ui::named(new QLabel, "xflx");
    ldqrq = ui::named(new QLabel, "hy_dqrq");
    lchange = ui::named(new QLabel, "lxbh");
    auto *group = new QGroupBox(QStringLiteral("会员卡信息"));
    auto *info = new QFormLayout(group);
    info->addRow(QStringLiteral("会员卡号："), lbh);
    info->addRow(QStringLiteral("会员姓名："), lname);
    info->addRow(QStringLiteral("续费余额："), lje);
    info->addRow(QStringLiteral("会员类型："), llx);
    info->addRow(QStringLiteral("续费类型："), lxflx);
    info->addRow(QStringLiteral("到期日期："), ldqrq);
    info->addRow(QStringLiteral("会员类型："), lchange);

    rLast = new QRadioButton(QStringLiteral("在上一次的到期日期上累加天数  新的到期日期是："));
    rLast->setObjectName(QStringLiteral("rLast"));
    rNew = new QRadioButton(QStringLiteral("根据可用天数重新计算到期日期  新的到期日期是："));
    rNew->setObjectName(QStringLiteral("rNew"));
    dqrq1 = ui::named(new QLabel, "dqrq1");
    dqrq2 = ui::named(new QLabel, "dqrq2");
    for (QLabel *date : {dqrq1, dqrq2}) date->setMinimumWidth(100);
    chkNow = new QCheckBox(QStringLiteral("保存后马上开卡，即从今天开始计算时间"));
    chkNow->setObjectName(QStringLiteral("chkNow"));
    auto *choices = new QGridLayout;
    choices->addWidget(rLast, 0, 0);
    choices->addWidget(dqrq1, 0, 1);
    choices->addWidget(rNew, 1, 0);
    choices->addWidget(dqrq2, 1, 1);
    choices->addWidget(chkNow, 2, 0, 1, 2);
    choices->setColumnStretch(1, 1);
    // The two radio buttons share a parent and exclude each other, so rLast toggles whichever one
    // the operator picks, and this one connection covers both choices. clicked fires only for the
    // operator, unlike toggled, so prepare calls recompute itself.
    connect(rLast, &QRadioButton::toggled, this, &TF_Hygl_JfSele::recompute);
    connect(chkNow, &QCheckBox::clicked, this, &TF_Hygl_JfSele::recompute);

    auto *btnOK = ui::button(QStringLiteral("保存(F5)"), QStringLiteral("btnOK"), this, false);
    auto *btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(choices);
    layout->addLayout(ui::buttonRow({btnOK, btnExit}));
}

void TF_Hygl_JfSele::prepare(const PromptInfo &info)
{
    info_ = info;
    lbh->setText(info.cardNo);
    lname->setText(info.name);
    lje->setText(info.amount);
    llx->setText(info.currentType);
    lxflx->setText(info.newType);
    ldqrq->setText(info.expiry);
    lchange->setText(QStringLiteral("由以前的") + info.currentType + QStringLiteral("更换成") + info.newType);
    dqrq1->clear();
    dqrq2->clear();
    {
        // rLast's signals are held while the choice is reset, so recompute runs once at the end
        // with chkNow already ticked, not with the tick left from the previous use.
        const QSignalBlocker block(rLast);
        rNew->setChecked(true);
    }
    // After a previous use that counted from the last expiry, the box may still be disabled;
    // recompute's second branch enables it again.
    chkNow->setChecked(true);
    recompute();
}

std::optional<PromptAnswer> TF_Hygl_JfSele::ask(const PromptInfo &info)
{
    prepare(info);
    // Both 退出(Esc) and closing the window give Rejected, and so no answer.
    if (exec() != QDialog::Accepted) return std::nullopt;
    return answer();
}

PromptAnswer TF_Hygl_JfSele::answer() const { return PromptAnswer{rLast->isChecked(), chkNow->isChecked()}; }

void TF_Hygl_JfSele::recompute()
{
    // Adding to the last expiry date ignores the open-now tick, so it is forced off and locked;
    // answer then reports it false for this choice.
    if (rLast->isChecked()) {
        dqrq2->clear();
        chkNow->setChecked(false);
        chkNow->setEnabled(false);
        dqrq1->setText(promptLastExpiry(info_.expiry, info_.days));
    } else {
        chkNow->setEnabled(true);
        dqrq1->clear();
        // The renewal's days are counted again with the tick and today's date passed in; the other
        // label is cleared so only the chosen way shows a date.
        dqrq2->setText(promptNewExpiry(info_.days, chkNow->isChecked(), db::Clock::today()));
    }
}

}  // namespace members
