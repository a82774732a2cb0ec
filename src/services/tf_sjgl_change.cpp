/*
 * Moves a coach's lessons to another coach for the member, coach and item passed to run, or for
 * every member when rAll is chosen. run stores the keys, shows them, refills the coach list and
 * execs; btnSaveClick hands the stored keys, the new coach and the scope to changeCoach and
 * accepts only when it succeeds.
 */
#include "services/tf_sjgl_change.h"

#include "services/core/coaching.h"
#include "ui/action.h"
#include "ui/keyedcombo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace services {

TF_Sjgl_Change::TF_Sjgl_Change(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Sjgl_Change"));
    setWindowTitle(QStringLiteral("私教变更"));
    setModal(true);

    auto *memberGroup = new QGroupBox(QStringLiteral("会员信息"), this);
    hy_bh = ui::named(new QLabel(memberGroup), "hy_bh");
    hy_name = ui::named(new QLabel(memberGroup), "hy_name");
    auto *memberForm = new QFormLayout(memberGroup);
    memberForm->addRow(QStringLiteral("会员卡号："), hy_bh);
    memberForm->addRow(QStringLiteral("会员姓名："), hy_name);

    auto *changeGroup = new QGroupBox(QStringLiteral("变更信息"), this);
    sjname = ui::named(new QLabel(changeGroup), "sjname");
    comJl = ui::named(new QComboBox(changeGroup), "comJl");
    rOne = ui::named(new QRadioButton(QStringLiteral("只变更当前会员的私教"), changeGroup), "rOne");
    rAll = ui::named(new QRadioButton(QStringLiteral("变更所有会员的私教"), changeGroup), "rAll");
    auto *changeForm = new QFormLayout(changeGroup);
    changeForm->addRow(QStringLiteral("原来私教："), sjname);
    changeForm->addRow(QStringLiteral("新的私教："), comJl);
    changeForm->addRow(rOne);
    changeForm->addRow(rAll);

    btnSave = ui::button(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), this, false);
    auto *btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memberGroup);
    layout->addWidget(changeGroup);
    layout->addLayout(ui::buttonRow({btnSave, btnExit}));
    resize(380, 300);

    connect(btnSave, &QPushButton::clicked, this, &TF_Sjgl_Change::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

bool TF_Sjgl_Change::run(const QString &hySn, const QString &hyBh, const QString &hyName, const QString &coach,
                         const QString &item)
{
    // These stored keys, not the labels, are what btnSaveClick passes on; the labels only show
    // them.
    hySn_ = hySn;
    coach_ = coach;
    item_ = item;
    hy_bh->setText(hyBh);
    hy_name->setText(hyName);
    sjname->setText(coach);
    QList<db::KeyText> coaches;
    // The coach list is read again on each run, with the first coach chosen, or none when the list
    // is empty.
    ui::runAction(this, [&] { coaches = coachingCoaches(); });
    ui::fillComboKeyed(comJl, coaches);
    comJl->setCurrentIndex(coaches.isEmpty() ? -1 : 0);
    // Each run starts with the current-member scope, so an earlier "all" choice never carries
    // over.
    rOne->setChecked(true);
    return exec() == QDialog::Accepted;
}

void TF_Sjgl_Change::btnSaveClick()
{
    // With no coach chosen an empty name is passed.
    const QString newCoach = comJl->currentIndex() >= 0 ? comJl->currentText() : QString();
    const bool all = rAll->isChecked();
    if (ui::runAction(this, [&] { return changeCoach(hySn_, coach_, item_, newCoach, all); })) accept();
}

}  // namespace services
