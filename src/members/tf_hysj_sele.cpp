/*
 * Runs the add/modify dialog for one member event, and the functions the console uses to open it
 * and the event-type list. prepareAdd and prepareModify each load the member's details, refill the
 * type combo and set the fields, then call showValueBox. showValueBox shows the number box only
 * for a type that eventTypeNumeric reports as numeric. btnOKClick builds an EventInput and calls
 * addEvent when id_ is 0, otherwise changeEvent. The open functions reuse one dialog of each kind
 * through QPointer holders and ui::keptScreen.
 */
#include "members/tf_hysj_sele.h"

#include "members/core/memberrecords.h"
#include "members/tf_hysj_lx.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/keyedcombo.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace members {

TF_Hysj_Sele::TF_Hysj_Sele(QWidget *parent) : ui::BaseDialog(parent)
{
    hy_bh = ui::named(new QLineEdit, "hy_bh");
    hy_name = ui::named(new QLineEdit, "hy_name");
    hy_note = ui::named(new QLineEdit, "hy_note");
    // The member boxes only display; the member itself comes from the hySn the caller passes.
    for (QLineEdit *e : {hy_bh, hy_name, hy_note}) e->setReadOnly(true);
    tdate1 = ui::named(new QDateEdit, "tdate1");
    tdate1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate1->setCalendarPopup(true);
    comSjlx = ui::named(new QComboBox, "comSjlx");
    auto *btnAdd = ui::named(new QToolButton, "btnAdd");
    btnAdd->setText(QStringLiteral("…"));
    tval = ui::named(new QSpinBox, "tval");
    // The value is capped to 0..9999999; prepareModify converts the stored value to int when
    // loading it.
    tval->setRange(0, 9999999);
    valLabel = new QLabel(QStringLiteral("数值数据："));
    valHint = ui::named(new QLabel(QStringLiteral("选择的事件类型是数值类型，\n请输入该类型的数值。")), "valHint");
    tnote = ui::named(new QPlainTextEdit, "tnote");
    // fitColumn is given the cy_hysj table and its hj_note column for the note box.
    ui::fitColumn(tnote, "cy_hysj", "hj_note");
    auto *btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), nullptr, false);
    auto *btnCancel = ui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), nullptr, false);

    auto *form = new QGridLayout;
    int row = 0;
    // Each pair puts its caption in column 0 and its field across columns 1–2, then advances row.
    // The type row instead splits columns 1 and 2 between the combo and the … button.
    const auto pair = [&](const QString &label, QWidget *field) {
        form->addWidget(new QLabel(label), row, 0);
        form->addWidget(field, row++, 1, 1, 2);
    };
    pair(QStringLiteral("会员卡号："), hy_bh);
    pair(QStringLiteral("会员姓名："), hy_name);
    pair(QStringLiteral("其他信息："), hy_note);
    pair(QStringLiteral("事件时间："), tdate1);
    form->addWidget(new QLabel(QStringLiteral("事件类型：")), row, 0);
    form->addWidget(comSjlx, row, 1);
    form->addWidget(btnAdd, row++, 2);
    form->addWidget(valLabel, row, 0);
    form->addWidget(tval, row++, 1, 1, 2);
    form->addWidget(valHint, row++, 1, 1, 2);
    pair(QStringLiteral("事件内容："), tnote);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::buttonRow({btnOK, btnCancel}));

    // Index changes fired while fillTypes repopulates the combo are ignored through filling_, so
    // the database is not queried for each intermediate index. The prepare methods call
    // showValueBox once afterwards.
    connect(comSjlx, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) showValueBox();
    });
    // The … button opens the event-type list, where types can be added, renamed or deleted, then
    // refills the combo. It reselects the previous key if that key still exists; otherwise the
    // index fillComboKeyed left stays. showValueBox runs explicitly because filling_ suppressed
    // the change signal.
    connect(btnAdd, &QToolButton::clicked, this, [this] {
        const QString key = ui::comboKey(comSjlx, comSjlx->currentIndex());
        openEventTypes(this);
        fillTypes();
        const int again = comSjlx->findData(key);
        if (again >= 0) comSjlx->setCurrentIndex(again);
        showValueBox();
    });
    connect(btnOK, &QPushButton::clicked, this, &TF_Hysj_Sele::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Hysj_Sele::loadMember(const QString &hySn)
{
    hySn_ = hySn;
    QVariantMap row;
    // A failed read leaves row empty, so the three boxes are cleared. hySn_ is kept regardless and
    // is what btnOKClick saves under.
    ui::runAction(this, [&] { row = members::loadMember(hySn); });
    hy_bh->setText(row.value(QStringLiteral("hy_bh")).toString());
    hy_name->setText(row.value(QStringLiteral("hy_name")).toString());
    hy_note->setText(row.value(QStringLiteral("hy_note")).toString());
}

void TF_Hysj_Sele::fillTypes()
{
    // filling_ brackets the refill so that currentIndexChanged, fired by fillComboKeyed, does not
    // reach showValueBox.
    filling_ = true;
    QList<db::KeyText> items;
    ui::runAction(this, [&] {
        for (const EventType &type : eventTypes()) items << db::KeyText{type.sn, type.name};
    });
    ui::fillComboKeyed(comSjlx, items);
    filling_ = false;
}

void TF_Hysj_Sele::showValueBox()
{
    const QString key = ui::comboKey(comSjlx, comSjlx->currentIndex());
    bool numeric = false;
    // An empty key, as with no types at all, skips the query and hides the number widgets.
    if (!key.isEmpty()) ui::runAction(this, [&] { numeric = eventTypeNumeric(key); });
    for (QWidget *w : {static_cast<QWidget *>(tval), static_cast<QWidget *>(valLabel), static_cast<QWidget *>(valHint)})
        w->setVisible(numeric);
}

void TF_Hysj_Sele::prepareAdd(const QString &hySn)
{
    setWindowTitle(QStringLiteral("增加事件"));
    id_ = 0;
    loadMember(hySn);
    fillTypes();
    // With no types the combo stays empty, and btnOKClick then sends an empty lxSn.
    if (comSjlx->count() > 0) comSjlx->setCurrentIndex(0);
    tdate1->setDate(db::Clock::today());
    tval->setValue(0);
    tnote->clear();
    showValueBox();
}

void TF_Hysj_Sele::prepareModify(const QString &hySn, qint64 id, const EventInput &stored)
{
    setWindowTitle(QStringLiteral("修改事件"));
    id_ = id;
    loadMember(hySn);
    fillTypes();
    const int index = comSjlx->findData(stored.lxSn);
    // A stored type that is no longer listed leaves whatever index fillTypes left.
    if (index >= 0) comSjlx->setCurrentIndex(index);
    tdate1->setDate(stored.date);
    tval->setValue(int(stored.value));
    tnote->setPlainText(stored.note);
    showValueBox();
}

void TF_Hysj_Sele::btnOKClick()
{
    EventInput input;
    input.hySn = hySn_;
    // comboKey is asked only when the combo has items; an empty combo gives an empty type key.
    input.lxSn = comSjlx->count() > 0 ? ui::comboKey(comSjlx, comSjlx->currentIndex()) : QString();
    input.date = tdate1->date();
    input.note = tnote->toPlainText();
    // A hidden number box sends 0, so a non-numeric type never stores a leftover number.
    input.value = tval->isHidden() ? 0 : tval->value();
    input.operatorName = app::session().currentOperator;
    // id_ 0 adds a new event; any other id changes that event. The dialog closes only on success.
    const bool saved = ui::runAction(this, [&] { return id_ == 0 ? members::addEvent(input) : members::changeEvent(id_, input); });
    if (saved) accept();
}

namespace {
// One dialog of each kind is held in these guarded pointers; a QPointer becomes null once its
// dialog object is destroyed.
QPointer<TF_Hysj_Sele> eventScreen;
QPointer<TF_Hysj_Lx> typeScreen;
}  // namespace

bool openEventAdd(QWidget *parent, const QString &hySn)
{
    // prepareAdd runs before every exec, resetting the reused dialog's fields and id_.
    TF_Hysj_Sele *dialog = ui::keptScreen(eventScreen, parent);
    dialog->prepareAdd(hySn);
    return dialog->exec() == QDialog::Accepted;
}

bool openEventModify(QWidget *parent, const QString &hySn, qint64 id, const EventInput &stored)
{
    TF_Hysj_Sele *dialog = ui::keptScreen(eventScreen, parent);
    dialog->prepareModify(hySn, id, stored);
    return dialog->exec() == QDialog::Accepted;
}

void openEventTypes(QWidget *parent)
{
    TF_Hysj_Lx *dialog = ui::keptScreen(typeScreen, parent);
    dialog->prepare();
    dialog->exec();
}

}  // namespace members
