/*
 * Builds the add-reminder dialog and its modify subclass, which share one set of controls for a
 * member's reminder. A caller runs prepare or prepareModify before showing the dialog. That puts
 * the member's number and name into the labels and fills the controls through setInput, and input
 * reads them back. The kind combo's index is the kind minus one, and it picks the matching panel
 * in the stack. On confirm, btnOKClick calls the virtual store: the add dialog calls addReminder,
 * and TF_Sjtx_Modi calls modifyReminder with the id it loaded.
 */
#include "reports/tf_sjtx_add.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "ui/action.h"
#include "ui/inputrules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace reports {

TF_Sjtx_Add::TF_Sjtx_Add(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Sjtx_Add"));
    setWindowTitle(QStringLiteral("添加提醒"));
    setModal(true);
    resize(420, 330);

    lBh = ui::named(new QLabel, "lBh");
    lName = ui::named(new QLabel, "lName");
    tnote = ui::named(new QTextEdit, "tnote");
    ui::fitColumn(tnote, "cy_tx", "tx_note");
    tnote->setAcceptRichText(false);
    tnote->setTabChangesFocus(true);
    comTxfs = ui::named(new QComboBox, "comTxfs");
    // Kinds 1 to 4 are added in order, so the combo index is the kind minus one; for example, kind
    // 3 sits at index 2. setInput and input both rely on this mapping.
    for (int kind = 1; kind <= 4; ++kind) comTxfs->addItem(reminderKindText(kind));

    // One panel per kind: the date, nothing, the weekdays, the day of month.
    panels = new QStackedWidget;
    auto *oncePanel = new QWidget;
    auto *onceLayout = new QHBoxLayout(oncePanel);
    onceLayout->setContentsMargins(0, 0, 0, 0);
    tdate = ui::named(new QDateEdit, "tdate");
    tdate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate->setCalendarPopup(true);
    onceLayout->addWidget(new QLabel(QStringLiteral("提醒时间：")));
    onceLayout->addWidget(tdate);
    onceLayout->addStretch();
    auto *weekPanel = new QWidget;
    auto *weekLayout = new QHBoxLayout(weekPanel);
    weekLayout->setContentsMargins(0, 0, 0, 0);
    const QStringList days = {QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"),
                              QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六"),
                              QStringLiteral("周日")};
    for (int i = 0; i < days.size(); ++i) {
        auto *box = new QCheckBox(days[i]);
        // The boxes are named chkWeek1 to chkWeek7 and appended in day order, so weekdays[0] is 周一
        // and weekdays[6] is 周日, matching the seven flags that setInput and input copy.
        box->setObjectName(QStringLiteral("chkWeek%1").arg(i + 1));
        weekdays << box;
        weekLayout->addWidget(box);
    }
    auto *monthPanel = new QWidget;
    auto *monthLayout = new QHBoxLayout(monthPanel);
    monthLayout->setContentsMargins(0, 0, 0, 0);
    comYue = ui::named(new QComboBox, "comYue");
    // The items run from "01" to "31", zero-padded to two digits, and the index is the day minus
    // one, so day 15 sits at index 14.
    for (int d = 1; d <= 31; ++d) comYue->addItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    monthLayout->addWidget(new QLabel(QStringLiteral("提醒时间：")));
    monthLayout->addWidget(comYue);
    monthLayout->addWidget(new QLabel(QStringLiteral("日")));
    monthLayout->addStretch();
    panels->addWidget(oncePanel);
    // The empty widget holds the second kind's place at stack index 1. The stack order then
    // matches the combo order, so showKind can use the combo index directly.
    panels->addWidget(new QWidget);
    panels->addWidget(weekPanel);
    panels->addWidget(monthPanel);
    connect(comTxfs, &QComboBox::currentIndexChanged, this, &TF_Sjtx_Add::showKind);

    auto *member = new QFormLayout;
    member->addRow(QStringLiteral("会员卡号："), lBh);
    member->addRow(QStringLiteral("会员姓名："), lName);
    auto *group = new QGroupBox(QStringLiteral("提醒设置"));
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("提醒内容："), tnote);
    form->addRow(QStringLiteral("提醒方式："), comTxfs);
    form->addRow(panels);

    auto *btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this, false);
    auto *btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, false);
    connect(btnOK, &QPushButton::clicked, this, &TF_Sjtx_Add::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(member);
    layout->addWidget(group, 1);
    layout->addLayout(ui::buttonRow({btnOK, btnExit}));
}

void TF_Sjtx_Add::prepare(const QString &hySn)
{
    hySn_ = hySn;
    MemberName m;
    // m is filled inside the action, and the labels below are set from it whatever the action's
    // outcome.
    ui::runAction(this, [&] { m = reminderMember(hySn); });
    lBh->setText(m.hy_bh);
    lName->setText(m.hy_name);
    // Only the date is set here, to today; every other field keeps the value ReminderInput is
    // constructed with.
    ReminderInput fresh;
    fresh.date = db::Clock::today();
    setInput(fresh);
}

// The index is clamped so that -1, which comes from a cleared combo or a kind of 0, shows the
// first panel.
void TF_Sjtx_Add::showKind(int index) { panels->setCurrentIndex(std::max(index, 0)); }

void TF_Sjtx_Add::setInput(const ReminderInput &input)
{
    tnote->setPlainText(input.note);
    comTxfs->setCurrentIndex(input.kind - 1);
    // showKind is called directly because currentIndexChanged does not fire when the combo already
    // holds that index.
    showKind(input.kind - 1);
    // An invalid date falls back to today, so the date box always holds a real day.
    tdate->setDate(input.date.isValid() ? input.date : db::Clock::today());
    for (int i = 0; i < 7; ++i) weekdays[i]->setChecked(input.weekdays[i]);
    comYue->setCurrentIndex(input.dayOfMonth - 1);
}

ReminderInput TF_Sjtx_Add::input() const
{
    ReminderInput r;
    r.note = tnote->toPlainText();
    // Reverses the kind mapping, so index 2 gives kind 3. Every panel is read whatever the kind,
    // so the fields of the hidden panels carry whatever those controls hold.
    r.kind = comTxfs->currentIndex() + 1;
    r.date = tdate->date();
    for (int i = 0; i < 7; ++i) r.weekdays[i] = weekdays[i]->isChecked();
    r.dayOfMonth = comYue->currentIndex() + 1;
    return r;
}

QString TF_Sjtx_Add::store(const ReminderInput &input)
{
    // Uses the member code saved by prepare, the session's current operator and today's date.
    return addReminder(hySn_, input, app::session().currentOperator, db::Clock::today());
}

void TF_Sjtx_Add::btnOKClick()
{
    const ReminderInput r = input();
    // store is virtual, so in TF_Sjtx_Modi this calls modifyReminder. The dialog closes only when
    // runAction reports success.
    if (ui::runAction(this, [&] { return store(r); })) accept();
}

TF_Sjtx_Modi::TF_Sjtx_Modi(QWidget *parent) : TF_Sjtx_Add(parent)
{
    setObjectName(QStringLiteral("TF_Sjtx_Modi"));
    setWindowTitle(QStringLiteral("修改提醒"));
}

void TF_Sjtx_Modi::prepareModify(const QString &hySn, qint64 id)
{
    // prepare runs first so that the labels and the fresh defaults are already in place if the
    // stored reminder is not found.
    prepare(hySn);
    id_ = id;
    StoredReminder stored;
    ui::runAction(this, [&] { stored = loadReminder(id); });
    if (!stored.found) return;
    // Turns the stored kind, note and time back into control values. An invalid date from that
    // conversion becomes today on the next line.
    ReminderInput r = reminderFromStored(stored.kind, stored.note, stored.time);
    if (!r.date.isValid()) r.date = db::Clock::today();
    setInput(r);
}

// Changes the reminder loaded in prepareModify, addressed by id_ alone; the member code is not
// passed.
QString TF_Sjtx_Modi::store(const ReminderInput &input) { return modifyReminder(id_, input); }

}  // namespace reports
