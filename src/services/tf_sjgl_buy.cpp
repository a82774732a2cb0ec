/*
 * The purchase dialog, and the member group it shares with the lesson dialog. The group keeps the
 * one member the dialog acts on in member_ and emits memberChanged whenever that member is shown,
 * replaced or forgotten; the purchase dialog answers by reloading the member's purchase list. Each
 * run calls prepare first, then puts the group in console or free mode, then execs. Saving gathers
 * the form into a PurchaseInput for buyLessons inside runAction and closes the dialog only when
 * that succeeds.
 */
#include "services/tf_sjgl_buy.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "members/memberpicker.h"
#include "services/tf_sjxm.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/keyedcombo.h"
#include "ui/listgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace services {

using db::Money;

// ---- the member group ----

CoachingMemberGroup::CoachingMemberGroup(QWidget *parent) : QGroupBox(QStringLiteral("会员信息"), parent)
{
    hy_bh = ui::named(new QLineEdit(this), "hy_bh");
    hy_bh->setMaxLength(16);
    btnSele = ui::button(QStringLiteral("..."), QStringLiteral("btnSele"), this, false);
    btnSele->setToolTip(QStringLiteral("选择会员"));
    // The five labels are created in one loop through the addresses of their members; their object
    // names are set one by one below.
    for (QLabel **label : {&hy_name, &hk_name, &sjcs, &hy_dqrq, &hyzt}) *label = new QLabel(this);
    hy_name->setObjectName(QStringLiteral("hy_name"));
    hk_name->setObjectName(QStringLiteral("hk_name"));
    sjcs->setObjectName(QStringLiteral("sjcs"));
    hy_dqrq->setObjectName(QStringLiteral("hy_dqrq"));
    hyzt->setObjectName(QStringLiteral("hyzt"));
    auto *cardRow = new QHBoxLayout;
    cardRow->addWidget(hy_bh, 1);
    cardRow->addWidget(btnSele);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("会员卡号："), cardRow);
    form->addRow(QStringLiteral("会员姓名："), hy_name);
    form->addRow(QStringLiteral("会员类型："), hk_name);
    auto *form2 = new QFormLayout;
    form2->addRow(QStringLiteral("私教次数："), sjcs);
    form2->addRow(QStringLiteral("到期日期："), hy_dqrq);
    form2->addRow(QStringLiteral("会员状态："), hyzt);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(form2, 1);

    // The picker gets no parent here; the owning dialog puts it in its own layout through
    // picker(), and addWidget reparents it.
    picker_ = ui::named(new members::MemberPicker, "RzPanel_Hy");
    connect(btnSele, &QPushButton::clicked, this, [this] { picker_->open(); });
    connect(picker_, &members::MemberPicker::picked, this, [this](const QString &hySn) { showMember(hySn); });
    // Room for the member list under the group.
    connect(picker_, &members::MemberPicker::shownChanged, this, [this](bool shown) {
        // Only grows the window, never shrinks it: a window of 500 pixels becomes 600 high, one of
        // 700 stays as it is.
        if (shown && window()->height() < 600) window()->resize(window()->width(), 600);
    });
    // textEdited fires only on the operator's typing, not on setText, so the setText in showMember
    // does not forget the member it has just shown.
    connect(hy_bh, &QLineEdit::textEdited, this, &CoachingMemberGroup::cardEdited);
    connect(hy_bh, &QLineEdit::returnPressed, this, &CoachingMemberGroup::resolveTypedCard);
}

void CoachingMemberGroup::showGiven(const QString &hySn)
{
    picker_->hide();
    // Console mode: the card box is locked, so resolveTypedCard and cardEdited cannot replace the
    // given member.
    hy_bh->setEnabled(false);
    btnSele->hide();
    showMember(hySn);
}

void CoachingMemberGroup::startFree()
{
    picker_->hide();
    hy_bh->setEnabled(true);
    btnSele->show();
    // A default CoachingMember is not found(), so the labels clear and listeners see that no
    // member is chosen.
    member_ = CoachingMember();
    hy_bh->clear();
    showLabels();
    emit memberChanged();
    hy_bh->setFocus();
}

void CoachingMemberGroup::showMember(const QString &hySn)
{
    // The member is read into a local first; if the read fails, m stays default, so the group ends
    // up with no member rather than the previous one.
    CoachingMember m;
    ui::runAction(this, [&] { m = coachingMember(hySn); });
    member_ = m;
    hy_bh->setText(member_.hyBh);
    showLabels();
    emit memberChanged();
}

void CoachingMemberGroup::resolveTypedCard()
{
    // Nothing is done in console mode or while a member is already shown; typing a card always
    // goes through cardEdited first, which clears the member, so a new card can then be resolved.
    if (!hy_bh->isEnabled() || member_.found()) return;
    CoachingMember m;
    const QString card = typedCard();
    // An empty card, a failed lookup or a card with no member leaves the group empty; only a found
    // member is shown, through showMember.
    if (card.isEmpty() || !ui::runAction(this, [&] { m = coachingMemberByCard(card); }) || !m.found()) return;
    showMember(m.hySn);
}

QString CoachingMemberGroup::typedCard() const { return hy_bh->text().trimmed(); }

void CoachingMemberGroup::cardEdited()
{
    // Only the first keystroke after a member was shown resets him; further typing finds no member
    // and emits nothing more.
    if (!member_.found()) return;
    member_ = CoachingMember();
    showLabels();
    emit memberChanged();
}

void CoachingMemberGroup::showLabels()
{
    hy_name->setText(member_.name);
    hk_name->setText(member_.cardType);
    // Without a member the count stays blank instead of showing 0.
    sjcs->setText(member_.found() ? QString::number(member_.lessonsBought) : QString());
    hy_dqrq->setText(member_.expiry);
    hyzt->setText(member_.statusText);
}

// ---- the purchase dialog ----

TF_Sjgl_Buy::TF_Sjgl_Buy(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Sjgl_Buy"));
    setWindowTitle(QStringLiteral("购买私教"));
    setModal(true);

    group_ = new CoachingMemberGroup(this);

    auto *buyGroup = new QGroupBox(QStringLiteral("购买私教"), this);
    comJl = ui::named(new QComboBox(buyGroup), "comJl");
    comXm = ui::named(new QComboBox(buyGroup), "comXm");
    auto *btnJlAdd = ui::button(QStringLiteral("+"), QStringLiteral("btnJlAdd"), buyGroup, false);
    btnJlAdd->setToolTip(QStringLiteral("重新读取教练"));
    auto *btnXmAdd = ui::button(QStringLiteral("+"), QStringLiteral("btnXmAdd"), buyGroup, false);
    btnXmAdd->setToolTip(QStringLiteral("私教项目管理"));
    for (QPushButton *b : {btnJlAdd, btnXmAdd}) b->setFixedWidth(28);
    tdate1 = ui::named(new QDateEdit(buyGroup), "tdate1");
    tdate1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate1->setCalendarPopup(true);
    sj_dj = ui::named(new QLineEdit(buyGroup), "sj_dj");
    ui::moneyInput(sj_dj, 7);
    sj_sl = ui::named(new QLineEdit(buyGroup), "sj_sl");
    ui::digitsOnly(sj_sl, 4);
    tzje = ui::named(new QLineEdit(buyGroup), "tzje");
    // Read-only: the total is only ever computed by updateTotal.
    tzje->setReadOnly(true);
    chkZs = ui::named(new QCheckBox(QStringLiteral("赠送"), buyGroup), "chkZs");
    sj_note = ui::named(new QPlainTextEdit(buyGroup), "sj_note");
    ui::fitColumn(sj_note, "cy_sjjl", "sj_note");
    sj_note->setFixedHeight(48);
    ui::memoBox(sj_note);
    auto *coachRow = new QHBoxLayout;
    coachRow->addWidget(comJl, 1);
    coachRow->addWidget(btnJlAdd);
    auto *itemRow = new QHBoxLayout;
    itemRow->addWidget(comXm, 1);
    itemRow->addWidget(btnXmAdd);
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(tzje, 1);
    totalRow->addWidget(new QLabel(QStringLiteral("元"), buyGroup));
    totalRow->addWidget(chkZs);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("教练姓名："), coachRow);
    form->addRow(QStringLiteral("项目名称："), itemRow);
    form->addRow(QStringLiteral("购买日期："), tdate1);
    auto *form2 = new QFormLayout;
    form2->addRow(QStringLiteral("单价："), sj_dj);
    form2->addRow(QStringLiteral("数量："), sj_sl);
    form2->addRow(QStringLiteral("合计金额："), totalRow);
    auto *buyLayout = new QVBoxLayout(buyGroup);
    auto *columns = new QHBoxLayout;
    columns->addLayout(form, 1);
    columns->addLayout(form2, 1);
    buyLayout->addLayout(columns);
    auto *noteRow = new QHBoxLayout;
    noteRow->addWidget(new QLabel(QStringLiteral("备注："), buyGroup));
    noteRow->addWidget(sj_note, 1);
    buyLayout->addLayout(noteRow);

    auto *listGroup = new QGroupBox(QStringLiteral("购买记录"), this);
    cxGrid = ui::named(new ui::ListGrid(listGroup), "cxGrid");
    using K = ui::ColumnKind;
    cxGrid->setColumns({{QStringLiteral("sj_rq"), QStringLiteral("购买日期"), K::Text, 130},
                        {QStringLiteral("u_name"), QStringLiteral("教练姓名"), K::Text, 90},
                        {QStringLiteral("sx_name"), QStringLiteral("项目名称"), K::Text, 90},
                        {QStringLiteral("sj_dj"), QStringLiteral("单价"), K::Money, 70},
                        {QStringLiteral("sj_sl"), QStringLiteral("数量"), K::Integer, 50},
                        {QStringLiteral("zje"), QStringLiteral("总金额"), K::Money, 80},
                        {QStringLiteral("sjzt"), QStringLiteral("状态"), K::Text, 50},
                        {QStringLiteral("a_name"), QStringLiteral("操作员"), K::Text, 60},
                        {QStringLiteral("sj_note"), QStringLiteral("备注"), K::Text, 120}});
    // Footer sums of the quantity and total columns.
    cxGrid->setSums({{QStringLiteral("sj_sl"), QStringLiteral("数量：")}, {QStringLiteral("zje"), QStringLiteral("总金额：")}});
    auto *listLayout = new QVBoxLayout(listGroup);
    listLayout->addWidget(cxGrid);

    btnSave = ui::button(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), this, false);
    auto *btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group_);
    // The member list, while open, has the room it has in the lesson
    // dialog; the purchase list keeps a few rows beside it.
    layout->addWidget(group_->picker(), 2);
    group_->picker()->view()->setMinimumHeight(160);
    layout->addWidget(buyGroup);
    layout->addWidget(listGroup, 1);
    listGroup->setMinimumHeight(130);
    layout->addLayout(ui::buttonRow({btnSave, btnExit}));
    resize(760, 640);

    // Every member change reloads the list, including a forgotten member, which clears it.
    connect(group_, &CoachingMemberGroup::memberChanged, this, &TF_Sjgl_Buy::loadPurchases);
    connect(comXm, &QComboBox::currentIndexChanged, this, &TF_Sjgl_Buy::itemChosen);
    connect(sj_dj, &QLineEdit::textChanged, this, &TF_Sjgl_Buy::updateTotal);
    connect(sj_sl, &QLineEdit::textChanged, this, &TF_Sjgl_Buy::updateTotal);
    connect(btnJlAdd, &QPushButton::clicked, this, &TF_Sjgl_Buy::fillCoaches);
    connect(btnXmAdd, &QPushButton::clicked, this, [this] {
        // The item dialog is created once and reused; afterwards the items are read again so the
        // list shows what is in the item table now.
        if (!items_) items_ = new TF_Sjxm(this);
        items_->prepare();
        items_->exec();
        fillItems();
    });
    connect(btnSave, &QPushButton::clicked, this, &TF_Sjgl_Buy::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Sjgl_Buy::prepare()
{
    // prepare runs before each run, so a reused dialog starts fresh. The price "0" is then
    // overwritten by fillItems: with items present, itemChosen puts the first item's price into
    // sj_dj, while the quantity stays 0, so the total reads 0.00.
    tdate1->setDate(db::Clock::today());
    sj_dj->setText(QStringLiteral("0"));
    sj_sl->setText(QStringLiteral("0"));
    chkZs->setChecked(false);
    sj_note->clear();
    fillCoaches();
    fillItems();
}

void TF_Sjgl_Buy::fillCoaches()
{
    QList<db::KeyText> coaches;
    ui::runAction(this, [&] { coaches = coachingCoaches(); });
    ui::fillComboKeyed(comJl, coaches);
    // The first coach is chosen, or none (-1) when the list is empty.
    comJl->setCurrentIndex(coaches.isEmpty() ? -1 : 0);
}

void TF_Sjgl_Buy::fillItems()
{
    QList<db::KeyText> items;
    ui::runAction(this, [&] { items = coachingItems(); });
    {
        // The blocker keeps currentIndexChanged quiet while the list is refilled; itemChosen is
        // called once afterwards, so the price is set even when the index is 0 both before and
        // after and no signal would fire.
        const QSignalBlocker block(comXm);
        ui::fillComboKeyed(comXm, items);
        comXm->setCurrentIndex(items.isEmpty() ? -1 : 0);
    }
    itemChosen();
}

void TF_Sjgl_Buy::itemChosen()
{
    // With no item chosen the typed price is kept.
    if (comXm->currentIndex() < 0) return;
    const QString item = comXm->currentText();
    Money price;
    // The price is written only when the lookup succeeded, and writing it recomputes the total
    // through textChanged.
    if (ui::runAction(this, [&] { price = itemPrice(item); })) sj_dj->setText(price.toPlain());
}

void TF_Sjgl_Buy::updateTotal()
{
    // Both boxes feed the total on every change; price 120 and quantity 10 give "1200.00".
    tzje->setText((ui::typedAmount(sj_dj) * ui::typedAmount(sj_sl)).toFixed2());
}

void TF_Sjgl_Buy::loadPurchases()
{
    const QString hySn = group_->member().hySn;
    // Without a member no query runs and the list is emptied.
    if (hySn.isEmpty()) {
        cxGrid->clear();
        return;
    }
    const db::Statement q = memberPurchasesQuery(hySn);
    ui::runAction(this, [&] { cxGrid->setQuery(q.sql, q.binds); });
}

bool TF_Sjgl_Buy::runForMember(const QString &hySn)
{
    // The group's showMember emits memberChanged, which loads that member's purchases before the
    // dialog opens.
    prepare();
    group_->showGiven(hySn);
    return run();
}

bool TF_Sjgl_Buy::runFree()
{
    prepare();
    group_->startFree();
    return run();
}

bool TF_Sjgl_Buy::run() { return exec() == QDialog::Accepted; }

void TF_Sjgl_Buy::btnSaveClick()
{
    // A card typed without pressing Enter is resolved here, so saving needs no separate Enter.
    group_->resolveTypedCard();
    PurchaseInput in;
    in.hySn = group_->member().hySn;
    // With no coach or item chosen an empty name goes into the input.
    in.coach = comJl->currentIndex() >= 0 ? comJl->currentText() : QString();
    in.item = comXm->currentIndex() >= 0 ? comXm->currentText() : QString();
    in.note = sj_note->toPlainText();
    in.date = tdate1->date();
    in.price = ui::typedAmount(sj_dj);
    // The quantity box takes digits only; truncated turns the amount into a whole count, so "12"
    // gives 12.
    in.quantity = ui::typedAmount(sj_sl).truncated();
    in.gift = chkZs->isChecked();
    in.operatorName = app::session().currentOperator;
    const QString typed = group_->typedCard();
    const bool saved = ui::runAction(this, [&] {
        // A typed card number that finds no member books nothing.
        if (in.hySn.isEmpty() && !typed.isEmpty()) return msg::memberMissing();
        return buyLessons(in);
    });
    if (saved) accept();
}

void TF_Sjgl_Buy::keyPressEvent(QKeyEvent *event)
{
    // While the picker is open, F5 confirms the pick and Esc cancels it, instead of saving or
    // closing the dialog; every other key goes to the base dialog.
    if (group_->picker()->isVisible() && (event->key() == Qt::Key_F5 || event->key() == Qt::Key_Escape)) {
        if (event->key() == Qt::Key_F5)
            group_->picker()->confirm();
        else
            group_->picker()->cancel();
        event->accept();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace services
