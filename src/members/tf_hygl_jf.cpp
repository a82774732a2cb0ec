/*
 * Records a member's payment on one of three tabs: renewal by card type, custom renewal with typed
 * days and visits, and a stored-value top-up. prepare loads the card types and the member, fills
 * the read-only card labels and resets each tab to its defaults. While initialising_ is set, the
 * propose slots do nothing, so the many setText and setCurrentIndex calls start no recalculation.
 * Those slots ask members::proposeByType, customExpiryText and the carried visit count for the
 * amount, expiry and visit totals they show. save builds a Payment from whichever tab is current
 * and may ask a follow-up question through TF_Hygl_JfSele before saving a second time.
 */
#include "members/tf_hygl_jf.h"
#include "app/core/session.h"

#include "members/core/cardtypes.h"
#include "members/tf_hygl_jfsele.h"

#include "db/clock.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/keyedcombo.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace members {
namespace {

using ui::named;

// Used as the tip's caption and as the tip button's tooltip and accessible name.
const QString tipText = QStringLiteral(
    "如果选中该功能,更换会员等级时,只需补交两个等级的差价就可以换成新的等级,截止日期会根据开卡日期重新计算."
    "累计次数也会重新计算.适合更换会员等级的会员.如果不选中该功能,截止日期会在以前的截止日期上累加,适合续费的会员.");

QLineEdit *moneyBox(const char *name)
{
    auto *edit = named(new QLineEdit, name);
    ui::moneyInput(edit, 8);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QLineEdit *wholeBox(const char *name)
{
    auto *edit = named(new QLineEdit, name);
    ui::digitsOnly(edit, 5);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QLineEdit *noteBox(const char *name)
{
    auto *edit = named(new QLineEdit, name);
    edit->setMaxLength(64);
    return edit;
}

QComboBox *payMethods(const char *name)
{
    auto *list = named(new QComboBox, name);
    // There are two pay methods; prepare selects index 1 on all three tabs.
    list->addItems({QStringLiteral("现金"), QStringLiteral("银行卡")});
    return list;
}

}  // namespace

TF_Hygl_Jf::TF_Hygl_Jf(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hygl_Jf"));
    setWindowTitle(QStringLiteral("会员交费"));
    setModal(true);

    lbh = named(new QLabel, "hy_bh");
    lname = named(new QLabel, "hy_name");
    lzhje = named(new QLabel, "hy_zhje");
    llx = named(new QLabel, "hk_name");
    lyxcs = named(new QLabel, "hy_yxcs");
    ldqrq = named(new QLabel, "hy_dqrq");
    auto *group = new QGroupBox(QStringLiteral("会员卡信息"));
    auto *info = new QGridLayout(group);
    const QList<QPair<QString, QLabel *>> pairs{
        {QStringLiteral("会员卡号："), lbh}, {QStringLiteral("会员姓名："), lname},
        {QStringLiteral("卡内余额："), lzhje}, {QStringLiteral("会员类型："), llx},
        {QStringLiteral("剩余次数："), lyxcs}, {QStringLiteral("到期日期："), ldqrq}};
    for (int i = 0; i < pairs.size(); ++i) {
        // Lays the six pairs out two to a row: pair i goes to row i/2, with its caption in column
        // (i%2)*2 and its value one column to the right. Example: pair 4 (剩余次数) lands in row 2,
        // caption in column 0, value in column 1.
        info->addWidget(new QLabel(pairs[i].first), i / 2, (i % 2) * 2, Qt::AlignRight);
        pairs[i].second->setMinimumWidth(120);
        info->addWidget(pairs[i].second, i / 2, (i % 2) * 2 + 1);
    }

    // Renewal by card type.
    auto *cxTab1 = named(new QWidget, "cxTab1");
    comHylx = named(new QComboBox, "comHylx");
    tjfje = moneyBox("tjfje");
    chkDj = named(new QCheckBox(QStringLiteral("补差更换等级")), "chkDj");
    btnWh = named(new QToolButton, "btnWh");
    btnWh->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    img_Tip = named(new QLabel, "img_Tip");
    img_Tip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    img_Tip->setAlignment(Qt::AlignTop);
    // The tip is a button the operator clicks away; its long caption wraps.
    btn_Tip = named(new QPushButton, "btn_Tip");
    btn_Tip->setAccessibleName(tipText);
    btn_Tip->setToolTip(tipText);
    auto *tipLabel = named(new QLabel(tipText), "btn_Tip_Text");
    tipLabel->setWordWrap(true);
    // Passing mouse events through the label lets a click anywhere on the caption reach btn_Tip,
    // which hides the tip.
    tipLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *tipLayout = new QVBoxLayout(btn_Tip);
    tipLayout->addWidget(tipLabel);
    btn_Tip->setMinimumHeight(120);
    dqrq = named(new QLabel, "dqrq");
    ljcs = named(new QLabel, "ljcs");
    comJzfs = payMethods("comJzfs");
    tnote = noteBox("tnote");
    auto *upgrade = new QHBoxLayout;
    upgrade->addWidget(chkDj);
    upgrade->addWidget(btnWh);
    upgrade->addStretch(1);
    auto *tip = new QHBoxLayout;
    tip->addWidget(img_Tip);
    tip->addWidget(btn_Tip, 1);
    auto *form1 = new QFormLayout;
    form1->addRow(QStringLiteral("等级类型："), comHylx);
    form1->addRow(QStringLiteral("交费金额："), tjfje);
    form1->addRow(QString(), upgrade);
    form1->addRow(QStringLiteral("到期日期："), dqrq);
    form1->addRow(QStringLiteral("累计次数："), ljcs);
    form1->addRow(QStringLiteral("结帐方式："), comJzfs);
    form1->addRow(QStringLiteral("备注信息："), tnote);
    auto *page1 = new QVBoxLayout(cxTab1);
    page1->addLayout(form1);
    page1->addLayout(tip);
    page1->addStretch(1);
    // Changing the type or the upgrade tick recomputes the proposed amount, expiry and visits.
    connect(comHylx, qOverload<int>(&QComboBox::currentIndexChanged), this, &TF_Hygl_Jf::proposeByType);
    connect(chkDj, &QCheckBox::clicked, this, &TF_Hygl_Jf::proposeByType);
    connect(btnWh, &QToolButton::clicked, this, [this] {
        // btnWh toggles the tip, and btn_Tip's visibility decides the state of both widgets.
        const bool show = !btn_Tip->isVisible();
        img_Tip->setVisible(show);
        btn_Tip->setVisible(show);
    });
    connect(btn_Tip, &QPushButton::clicked, this, [this] {
        img_Tip->hide();
        btn_Tip->hide();
    });

    // Custom renewal.
    auto *cxTab2 = named(new QWidget, "cxTab2");
    tjfje2 = moneyBox("tjfje2");
    tkyts = wholeBox("tkyts");
    tkycs = wholeBox("tkycs");
    dqrq2 = named(new QLabel, "dqrq2");
    ljcs2 = named(new QLabel, "ljcs2");
    comJzfs2 = payMethods("comJzfs2");
    tnote2 = noteBox("tnote2");
    auto *form2 = new QFormLayout(cxTab2);
    form2->addRow(QStringLiteral("交费金额："), tjfje2);
    form2->addRow(QStringLiteral("可用天数："), tkyts);
    form2->addRow(QStringLiteral("可用次数："), tkycs);
    form2->addRow(QStringLiteral("到期日期："), dqrq2);
    form2->addRow(QStringLiteral("累计次数："), ljcs2);
    form2->addRow(QStringLiteral("结帐方式："), comJzfs2);
    form2->addRow(QStringLiteral("备注信息："), tnote2);
    // Typed days and typed visits each refresh their own preview as the text changes.
    connect(tkyts, &QLineEdit::textChanged, this, &TF_Hygl_Jf::proposeCustomDays);
    connect(tkycs, &QLineEdit::textChanged, this, &TF_Hygl_Jf::proposeCustomVisits);

    // Stored-value top-up.
    auto *cxTab3 = named(new QWidget, "cxTab3");
    tcrje = moneyBox("tcrje");
    tsjje = moneyBox("tsjje");
    comJzfs3 = payMethods("comJzfs3");
    tnote3 = noteBox("tnote3");
    auto *hint = new QLabel(QStringLiteral("卡内存入金额是实际充到卡内的金额，实际需要交费是客户实际需要交纳的金额。"));
    hint->setWordWrap(true);
    auto *form3 = new QFormLayout(cxTab3);
    form3->addRow(QStringLiteral("卡内存入金额："), tcrje);
    form3->addRow(QStringLiteral("实际需要交费："), tsjje);
    form3->addRow(QStringLiteral("结帐方式："), comJzfs3);
    form3->addRow(QStringLiteral("备注信息："), tnote3);
    form3->addRow(hint);
    // The amount to pay copies the stored amount until the operator edits it; every later change
    // to tcrje overwrites it again.
    connect(tcrje, &QLineEdit::textChanged, tsjje, &QLineEdit::setText);

    cxPage = named(new QTabWidget, "cxPage");
    cxPage->addTab(cxTab1, QStringLiteral("会籍续费"));
    cxPage->addTab(cxTab2, QStringLiteral("自定义续费"));
    cxPage->addTab(cxTab3, QStringLiteral("储值卡交费"));

    auto *btnOK = ui::button(QStringLiteral("保存(F5)"), QStringLiteral("btnOK"), this, false);
    auto *btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, false);
    connect(btnOK, &QPushButton::clicked, this, &TF_Hygl_Jf::save);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(cxPage, 1);
    layout->addLayout(ui::buttonRow({btnOK, btnExit}));
    setMinimumWidth(520);
}

TF_Hygl_JfSele *TF_Hygl_Jf::prompt()
{
    // Created on first use with this dialog as parent, then reused for every later prompt.
    if (!prompt_) prompt_ = new TF_Hygl_JfSele(this);
    return prompt_;
}

bool TF_Hygl_Jf::prepare(const QString &hySn, bool storedValuePage)
{
    // The tip starts hidden each time; btnWh shows it.
    img_Tip->hide();
    btn_Tip->hide();
    // Set before the combo is refilled and the fields reset, since those emit the signals that
    // would run the propose slots on half-loaded data.
    initialising_ = true;
    std::optional<PaymentMember> found;
    const bool loaded = ui::runAction(this, [&] {
        ui::fillComboKeyed(comHylx, cardTypeItems());
        found = loadPaymentMember(hySn);
    });
    // A failed action and an unknown member both return false with initialising_ cleared, so the
    // slots work again.
    if (!loaded || !found) {
        initialising_ = false;
        return false;
    }
    member_ = *found;
    cxPage->setCurrentIndex(0);

    lbh->setText(member_.cardNo);
    lname->setText(member_.name);
    lzhje->setText(member_.balance.display());
    llx->setText(member_.typeName);
    lyxcs->setText(QString::number(member_.visits));
    ldqrq->setText(member_.expiry);
    comHylx->setCurrentIndex(ui::comboIndexOfKey(comHylx, member_.typeKey));

    for (QComboBox *method : {comJzfs, comJzfs2, comJzfs3}) method->setCurrentIndex(1);
    dqrq->clear();
    ljcs->setText(QStringLiteral("0"));
    ljcs2->setText(QStringLiteral("0"));
    for (QLineEdit *amount : {tjfje2, tcrje, tsjje}) amount->setText(QStringLiteral("0.00"));
    for (QLineEdit *count : {tkyts, tkycs}) count->setText(QStringLiteral("0"));
    for (QLineEdit *note : {tnote, tnote2, tnote3}) note->clear();
    // The type tab starts from the member's current type at its list price.
    tjfje->setText(member_.typePrice.toFixed2());
    chkDj->setChecked(false);
    dqrq2->setText(member_.expiry);
    // When the expiry is not after today, the custom tab shows the expiry as a count of days after
    // opening, plus the visits carried over, instead of the old date. Example: carriedDays 30
    // shows 开卡30天后.
    if (!expiryAfter(member_.expiry, db::Clock::today())) {
        dqrq2->setText(QStringLiteral("开卡%1天后").arg(member_.carriedDays));
        ljcs2->setText(QString::number(member_.carriedVisits));
    }

    initialising_ = false;
    // Called directly once the flag is cleared, so the type tab shows a proposal for the member's
    // own type.
    proposeByType();
    // Switched after the proposal, so the stored-value page opens with the type tab already
    // filled.
    if (storedValuePage) cxPage->setCurrentIndex(2);
    return true;
}

void TF_Hygl_Jf::proposeByType()
{
    if (initialising_) return;
    TypeProposal proposal;
    const bool proposed = ui::runAction(this, [&] {
        proposal = members::proposeByType(member_, ui::comboKey(comHylx, comHylx->currentIndex()), chkDj->isChecked(),
                                          db::Clock::today());
    });
    // When the action fails, the figures shown stay as they were.
    if (!proposed) return;
    if (!proposal.refusal.isEmpty()) {
        ui::showInfo(proposal.refusal, this);
        tjfje->setText(QStringLiteral("0.00"));
        // Returns to the member's own type; if that changes the index, currentIndexChanged runs
        // this method again and proposes for that type.
        comHylx->setCurrentIndex(ui::comboIndexOfKey(comHylx, member_.typeKey));
        return;
    }
    tjfje->setText(proposal.amount.toFixed2());
    dqrq->setText(proposal.expiry);
    ljcs->setText(QString::number(proposal.visits));
}

void TF_Hygl_Jf::proposeCustomDays()
{
    if (initialising_) return;
    // An empty or non-numeric days box reads as 0.
    dqrq2->setText(customExpiryText(member_, tkyts->text().toInt(), db::Clock::today()));
}

void TF_Hygl_Jf::proposeCustomVisits()
{
    if (initialising_) return;
    // Example: 10 typed visits with 3 carried over shows 13.
    ljcs2->setText(QString::number(tkycs->text().toInt() + member_.carriedVisits));
}

void TF_Hygl_Jf::save()
{
    Payment payment;
    payment.operatorName = app::session().currentOperator;
    payment.introducerRate = app::session().params.cs_jsrjf;
    // The type key is read from the type list on every tab, not only the first.
    payment.typeKey = ui::comboKey(comHylx, comHylx->currentIndex());
    switch (cxPage->currentIndex()) {
    case 0:
        payment.kind = PaymentKind::ByType;
        payment.amount = ui::typedAmount(tjfje);
        payment.payMethod = comJzfs->currentText();
        payment.note = tnote->text();
        break;
    case 1:
        payment.kind = PaymentKind::Custom;
        payment.amount = ui::typedAmount(tjfje2);
        payment.typedDays = tkyts->text().toInt();
        payment.typedVisits = tkycs->text().toInt();
        payment.payMethod = comJzfs2->currentText();
        payment.note = tnote2->text();
        break;
    // Any other index is the top-up tab, which carries both the amount stored and the amount
    // actually paid.
    default:
        payment.kind = PaymentKind::TopUp;
        payment.amount = ui::typedAmount(tcrje);
        payment.paid = ui::typedAmount(tsjje);
        payment.payMethod = comJzfs3->currentText();
        payment.note = tnote3->text();
        break;
    }
    PaymentResult result;
    // One lambda serves both save attempts: it overwrites result and hands its refusal to
    // runAction, so the second call sends the prompt answer now held in payment.
    const auto pay = [&] {
        result = savePayment(member_.hySn, payment);
        return result.refusal;
    };
    if (!ui::runAction(this, pay)) return;
    if (result.needsPrompt) {
        // An expired card: the operator says how the renewal counts, then
        // the payment is saved with that answer.
        PromptInfo info;
        info.cardNo = member_.cardNo;
        info.name = member_.name;
        // The prompt shows the type tab's amount and type, whichever tab was used.
        info.amount = tjfje->text();
        info.currentType = member_.typeName;
        info.newType = comHylx->currentText();
        info.expiry = ldqrq->text();
        info.days = result.promptDays;
        payment.prompt = prompt()->ask(info);
        if (!payment.prompt) return;  // nothing saved; the dialog stays open
        if (!ui::runAction(this, pay)) return;
    }
    // Closes only when the last attempt reports the payment saved; otherwise the dialog stays
    // open.
    if (result.saved) accept();
}

}  // namespace members
