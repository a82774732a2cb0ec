/*
 * Edits one card type: number, name, visit and day limits, price, discount, and an optional usage
 * window given either as daily hours or as a set of weekdays. The owner calls prepareAdd or
 * prepareModify before each exec; both reset every control, and modifyId_ holds the id save passes
 * to saveCardType, zero for a new type. save gathers the controls into a CardType and accepts the
 * dialog only when runAction reports success, leaving savedId_ as the id written. The day and week
 * panels share one group box, and showPanel keeps one of them visible according to the radio
 * buttons.
 */
#include "members/tf_hyklx_sele.h"

#include "members/core/cardtypes.h"

#include "db/clock.h"
#include "ui/action.h"
#include "ui/inputrules.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace members {
namespace {

using ui::named;

QSpinBox *countBox(const char *name)
{
    auto *box = named(new QSpinBox, name);
    // Counts run from 0 to 99999; 0 means no limit, as the hint label tells the operator.
    box->setRange(0, 99999);
    return box;
}

QLineEdit *numberEdit(const char *name, int maxLength)
{
    auto *edit = named(new QLineEdit, name);
    // Amounts go through ui::moneyInput with a length cap: 7 characters for the price, 6 for the
    // discount.
    ui::moneyInput(edit, maxLength);
    return edit;
}

}  // namespace

TF_Hyklx_Sele::TF_Hyklx_Sele(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hyklx_Sele"));
    setWindowTitle(QStringLiteral("会员卡类型设置"));
    setModal(true);

    tsn = named(new QLineEdit, "tsn");
    // The type number is capped at 4 characters, the name at 32.
    tsn->setMaxLength(4);
    tname = named(new QLineEdit, "tname");
    tname->setMaxLength(32);
    tcs = countBox("tcs");
    tts = countBox("tts");
    tsj = numberEdit("tsj", 7);
    tdzl = numberEdit("tdzl", 6);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("类型编号："), tsn);
    form->addRow(QStringLiteral("类型名称："), tname);
    form->addRow(QStringLiteral("有效次数："), tcs);
    form->addRow(QStringLiteral("有效天数："), tts);
    form->addRow(QStringLiteral("售　　价："), tsj);
    form->addRow(QStringLiteral("会员折扣："), tdzl);
    auto *hint = new QLabel(QStringLiteral("有效次数或天数为0时为不限次数或天数。会员折扣是购买商品时打的折扣。"));
    hint->setWordWrap(true);

    RzGroup_Sjd = named(new QGroupBox(QStringLiteral("使用时段")), "RzGroup_Sjd");
    // The group's checked state is the hasWindow flag save reads; unchecking a checkable group box
    // disables the radios and panels inside it.
    RzGroup_Sjd->setCheckable(true);
    rDay = named(new QRadioButton(QStringLiteral("按每天")), "rDay");
    rWeek = named(new QRadioButton(QStringLiteral("按每星期")), "rWeek");

    RzPanel_Day = named(new QWidget, "RzPanel_Day");
    tBegin = named(new QTimeEdit, "tBegin");
    tEnd = named(new QTimeEdit, "tEnd");
    tBegin->setDisplayFormat(QStringLiteral("HH:mm"));
    tEnd->setDisplayFormat(QStringLiteral("HH:mm"));
    auto *dayRow = new QHBoxLayout;
    dayRow->addWidget(new QLabel(QStringLiteral("每天从")));
    dayRow->addWidget(tBegin);
    dayRow->addWidget(new QLabel(QStringLiteral("至")));
    dayRow->addWidget(tEnd);
    auto *dayLayout = new QVBoxLayout(RzPanel_Day);
    dayLayout->addLayout(dayRow);
    dayLayout->addWidget(new QLabel(QStringLiteral("每天的这个时间段该类型的会员可以使用")));

    RzPanel_Week = named(new QWidget, "RzPanel_Week");
    auto *weekLayout = new QVBoxLayout(RzPanel_Week);
    weekLayout->addWidget(new QLabel(QStringLiteral("每周的这些天该类型的会员可以使用")));
    auto *weekRow = new QHBoxLayout;
    const QStringList dayNames{QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                               QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
                               QStringLiteral("星期日")};
    // chk[0] is Monday and chk[6] Sunday; prepareModify and save copy CardType::weekdays by the
    // same index, so the order here fixes the meaning of each slot.
    for (int i = 0; i < 7; ++i) {
        chk[i] = new QCheckBox(dayNames.at(i));
        chk[i]->setObjectName(QStringLiteral("chk%1").arg(i + 1));
        weekRow->addWidget(chk[i]);
    }
    weekLayout->addLayout(weekRow);

    auto *radios = new QHBoxLayout;
    radios->addWidget(rDay);
    radios->addWidget(rWeek);
    radios->addStretch();
    auto *groupLayout = new QVBoxLayout(RzGroup_Sjd);
    groupLayout->addLayout(radios);
    groupLayout->addWidget(RzPanel_Day);
    groupLayout->addWidget(RzPanel_Week);
    // Both radios are connected because toggling fires for the button being checked and for the
    // one being unchecked; showPanel reads the current state and ignores the toggled argument.
    connect(rDay, &QRadioButton::toggled, this, &TF_Hyklx_Sele::showPanel);
    connect(rWeek, &QRadioButton::toggled, this, &TF_Hyklx_Sele::showPanel);

    auto *btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this, false);
    auto *btnCancel = ui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this, false);
    connect(btnOK, &QPushButton::clicked, this, &TF_Hyklx_Sele::save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    QHBoxLayout *buttons = ui::buttonRow({btnOK, btnCancel});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(RzGroup_Sjd);
    layout->addLayout(buttons);
    // Leaves the controls in the new-type state even if the owner shows the dialog without calling
    // a prepare method.
    prepareAdd();
}

void TF_Hyklx_Sele::showPanel()
{
    // The day panel shows whenever week is not chosen, so with neither radio checked the day panel
    // is the visible one.
    RzPanel_Day->setVisible(!rWeek->isChecked());
    RzPanel_Week->setVisible(rWeek->isChecked());
}

void TF_Hyklx_Sele::prepareAdd()
{
    modifyId_ = 0;
    // savedId_ is cleared so a dialog cancelled later does not report an earlier save.
    savedId_ = 0;
    // The type number can be edited only while adding; prepareModify disables it.
    tsn->setEnabled(true);
    tsn->clear();
    tname->clear();
    tcs->setValue(0);
    tts->setValue(0);
    tsj->setText(QStringLiteral("0.00"));
    tdzl->setText(QStringLiteral("1.00"));
    RzGroup_Sjd->setChecked(false);
    rDay->setChecked(true);
    // Both ends of the daily window start at the current time from db::Clock.
    const QTime now = db::Clock::now().time();
    tBegin->setTime(now);
    tEnd->setTime(now);
    for (QCheckBox *box : chk) box->setChecked(false);
    showPanel();
    tsn->setFocus();
}

bool TF_Hyklx_Sele::prepareModify(int id)
{
    std::optional<CardType> t;
    // Returns false when runAction reports a load failure or no type has this id; the controls are
    // then left as they were.
    if (!ui::runAction(this, [&] { t = loadCardType(id); }) || !t) return false;
    modifyId_ = id;
    savedId_ = 0;
    tsn->setEnabled(false);
    tsn->setText(t->sn);
    tname->setText(t->name);
    tcs->setValue(t->visits);
    tts->setValue(t->days);
    tsj->setText(t->price.toFixed2());
    tdzl->setText(t->discount.toFixed2());
    RzGroup_Sjd->setChecked(t->hasWindow);
    // Times and weekday ticks are reset first, so the mode the type does not use shows neutral
    // values instead of those of the type edited before.
    const QTime now = db::Clock::now().time();
    tBegin->setTime(now);
    tEnd->setTime(now);
    for (QCheckBox *box : chk) box->setChecked(false);
    if (t->weekly) {
        rWeek->setChecked(true);
        for (int i = 0; i < 7; ++i) chk[i]->setChecked(t->weekdays[i]);
    } else {
        rDay->setChecked(true);
        // Stored times are read with the same HH:mm format save writes.
        tBegin->setTime(QTime::fromString(t->begin, QStringLiteral("HH:mm")));
        tEnd->setTime(QTime::fromString(t->end, QStringLiteral("HH:mm")));
    }
    showPanel();
    // Focus goes to the name because the type number is disabled when modifying.
    tname->setFocus();
    return true;
}

void TF_Hyklx_Sele::save()
{
    CardType t;
    t.sn = tsn->text();
    t.name = tname->text();
    t.visits = tcs->value();
    t.days = tts->value();
    t.price = ui::typedAmount(tsj);
    t.discount = ui::typedAmount(tdzl);
    t.hasWindow = RzGroup_Sjd->isChecked();
    // Daily times and weekday ticks are always both saved, whatever mode is chosen and whether or
    // not the window is enabled; weekly says which of them applies.
    t.weekly = rWeek->isChecked();
    t.begin = tBegin->time().toString(QStringLiteral("HH:mm"));
    t.end = tEnd->time().toString(QStringLiteral("HH:mm"));
    for (int i = 0; i < 7; ++i) t.weekdays[i] = chk[i]->isChecked();
    // savedId_ takes the written id only when saveCardType returns no message; that message goes
    // back to runAction, whose result decides whether the dialog is accepted.
    const bool saved = ui::runAction(this, [&] {
        const CardTypeSave result = saveCardType(t, modifyId_);
        if (result.message.isEmpty()) savedId_ = result.id;
        return result.message;
    });
    if (saved) accept();
}

}  // namespace members
