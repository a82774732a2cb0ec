/*
 * Runs a member's sale or return at the desk. openSale and openReturn both show one kept dialog,
 * whose prepare loads the member, resets the form, opens the operator's cart for that member and
 * loads the goods picker; run then returns whether a settlement was made. Goods go from the picker
 * panel into the cart grid, are edited with TF_Hyxf_Modi and deleted in place, and each step
 * reloads the grid and the total from the database. btnOkClick checks stock and the total,
 * collects the payment through the cash or split dialog and calls settle. Holding with F3, or
 * leaving with a reopened held order, stores the cart through holdCart.
 */
#include "desk/tf_hyxf_xf.h"

#include "app/core/session.h"
#include "desk/core/cart.h"
#include "desk/tf_hyxf_fk.h"
#include "desk/tf_hyxf_fk2.h"
#include "desk/tf_hyxf_modi.h"
#include "goods/core/catalogue.h"
#include "members/core/staff.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/keyedcombo.h"
#include "ui/listgrid.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace desk {

using db::Money;

namespace {

// Holds the dialog that keptScreen hands out; the QPointer becomes null if that dialog is deleted.
QPointer<TF_Hyxf_Xf> saleDialog;

bool openDialog(QWidget *parent, const QString &hySn, SaleMode mode)
{
    // The result is true only when a settlement was made; holding or exiting gives false.
    return ui::keptScreen(saleDialog, parent)->run(hySn, mode);
}

}  // namespace

// Sale and return share the same dialog and differ only in mode.
bool openSale(QWidget *parent, const QString &hySn) { return openDialog(parent, hySn, SaleMode::Sale); }
bool openReturn(QWidget *parent, const QString &hySn) { return openDialog(parent, hySn, SaleMode::Return); }

TF_Hyxf_Xf::TF_Hyxf_Xf(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hyxf_Xf"));
    setWindowTitle(QStringLiteral("增加消费"));

    // 会员信息
    auto *memberGroup = new QGroupBox(QStringLiteral("会员信息"), this);
    auto *memberGrid = new QGridLayout(memberGroup);
    // Captions go in grid column column*2 and values in column*2+1. For example, hy_jf at row 0,
    // column 3 has its caption in grid column 6 and its value in 7.
    auto value = [memberGroup, memberGrid](const char *caption, const char *name, int row, int column) {
        auto *label = new QLabel(memberGroup);
        label->setObjectName(QString::fromLatin1(name));
        memberGrid->addWidget(new QLabel(QString::fromUtf8(caption), memberGroup), row, column * 2);
        memberGrid->addWidget(label, row, column * 2 + 1);
        return label;
    };
    hy_bh = value("会员卡号：", "hy_bh", 0, 0);
    hy_name = value("会员姓名：", "hy_name", 0, 1);
    hk_name = value("会员类型：", "hk_name", 0, 2);
    hy_jf = value("会员积分：", "hy_jf", 0, 3);
    hy_zje = value("累计消费：", "hy_zje", 1, 0);
    hy_zhje = value("卡内金额：", "hy_zhje", 1, 1);
    hk_dzl = value("会员折扣：", "hk_dzl", 1, 2);

    // 添加会员消费商品
    auto *cartGroup = new QGroupBox(QStringLiteral("添加会员消费商品"), this);
    tKey = new QLineEdit(cartGroup);
    tKey->setObjectName(QStringLiteral("tKey"));
    // The punctuation from "!" to "/", "?" and "@" cannot be typed.
    ui::ignorePunctuation(tKey);
    btnSele = new QPushButton(QStringLiteral("查找"), cartGroup);
    btnSele->setObjectName(QStringLiteral("btnSele"));
    btnModi = new QPushButton(QStringLiteral("修改(F9)"), cartGroup);
    btnModi->setObjectName(QStringLiteral("btnModi"));
    btnDele = new QPushButton(QStringLiteral("删除(Del)"), cartGroup);
    btnDele->setObjectName(QStringLiteral("btnDele"));
    cxGrid1 = new ui::ListGrid(cartGroup);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), ui::ColumnKind::Text, 90},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称"), ui::ColumnKind::Text, 140},
                         {QStringLiteral("dw_name"), QStringLiteral("单位"), ui::ColumnKind::Text, 50},
                         {QStringLiteral("ts_dj"), QStringLiteral("单价"), ui::ColumnKind::Money, 80},
                         {QStringLiteral("ts_sl"), QStringLiteral("数量"), ui::ColumnKind::Decimal, 60},
                         {QStringLiteral("ts_dzl"), QStringLiteral("折扣率"), ui::ColumnKind::Decimal, 60},
                         {QStringLiteral("ts_zhdj"), QStringLiteral("折后单价"), ui::ColumnKind::Money, 80},
                         {QStringLiteral("ts_zje"), QStringLiteral("总金额"), ui::ColumnKind::Money, 90},
                         {QStringLiteral("u_name"), QStringLiteral("服务员工"), ui::ColumnKind::Text, 80}});
    cxGrid1->setSums({{QStringLiteral("ts_sl"), QStringLiteral("数量：")},
                      {QStringLiteral("ts_zje"), QStringLiteral("总金额：")}});
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("输入商品编号或名称："), cartGroup));
    keyRow->addWidget(tKey, 1);
    keyRow->addWidget(btnSele);
    keyRow->addWidget(btnModi);
    keyRow->addWidget(btnDele);

    // The goods picker, shown by a search.
    RzPanel_Goods = new QFrame(cartGroup);
    RzPanel_Goods->setObjectName(QStringLiteral("RzPanel_Goods"));
    RzPanel_Goods->setFrameShape(QFrame::StyledPanel);
    cxGridGoods = new ui::ListGrid(RzPanel_Goods);
    cxGridGoods->setObjectName(QStringLiteral("cxGridGoods"));
    cxGridGoods->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), ui::ColumnKind::Text, 90},
                             {QStringLiteral("g_name"), QStringLiteral("商品名称"), ui::ColumnKind::Text, 160},
                             {QStringLiteral("dw_name"), QStringLiteral("单位"), ui::ColumnKind::Text, 50},
                             {QStringLiteral("g_sj"), QStringLiteral("单价"), ui::ColumnKind::Money, 80},
                             {QStringLiteral("g_kc"), QStringLiteral("库存量"), ui::ColumnKind::Decimal, 70},
                             {QStringLiteral("g_jm"), QStringLiteral("简码"), ui::ColumnKind::Text, 60, false}});
    // The quantity starts at 1. The validator allows an optional minus sign and digits, so "-2"
    // can be typed; btnOk2Click refuses it, and it refuses an empty field too, since that reads as
    // 0.
    tsl = new QLineEdit(QStringLiteral("1"), RzPanel_Goods);
    tsl->setObjectName(QStringLiteral("tsl"));
    tsl->setMaxLength(6);
    tsl->setMaximumWidth(80);
    tsl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?\\d*$")), tsl));
    lFwyg = new QLabel(QStringLiteral("服务员工："), RzPanel_Goods);
    lFwyg->setObjectName(QStringLiteral("lFwyg"));
    comFwyg = new QComboBox(RzPanel_Goods);
    comFwyg->setObjectName(QStringLiteral("comFwyg"));
    btnOk2 = new QPushButton(QStringLiteral("确定(F5)"), RzPanel_Goods);
    btnOk2->setObjectName(QStringLiteral("btnOk2"));
    btnExit2 = new QPushButton(QStringLiteral("退出(Esc)"), RzPanel_Goods);
    btnExit2->setObjectName(QStringLiteral("btnExit2"));
    auto *pickerRow = new QHBoxLayout;
    pickerRow->addWidget(new QLabel(QStringLiteral("消费数量："), RzPanel_Goods));
    pickerRow->addWidget(tsl);
    pickerRow->addWidget(lFwyg);
    pickerRow->addWidget(comFwyg);
    pickerRow->addStretch();
    pickerRow->addWidget(btnOk2);
    pickerRow->addWidget(btnExit2);
    auto *pickerLayout = new QVBoxLayout(RzPanel_Goods);
    pickerLayout->addWidget(cxGridGoods, 1);
    pickerLayout->addLayout(pickerRow);

    auto *cartLayout = new QVBoxLayout(cartGroup);
    cartLayout->addLayout(keyRow);
    cartLayout->addWidget(RzPanel_Goods, 1);
    cartLayout->addWidget(cxGrid1, 1);

    // 会员消费情况
    auto *payGroup = new QGroupBox(QStringLiteral("会员消费情况"), this);
    thjje = new QLineEdit(payGroup);
    thjje->setObjectName(QStringLiteral("thjje"));
    thjje->setAlignment(Qt::AlignRight);
    ui::moneyInput(thjje, 0);
    tjf = new QLineEdit(payGroup);
    tjf->setObjectName(QStringLiteral("tjf"));
    tjf->setMaximumWidth(60);
    // Only digits are accepted; an empty field is read as 0 by toLongLong wherever tjf is used.
    tjf->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*$")), tjf));
    labelJf = new QLabel(payGroup);
    labelJf->setObjectName(QStringLiteral("labelJf"));
    rXj = new QRadioButton(QStringLiteral("现金结账"), payGroup);
    rXj->setObjectName(QStringLiteral("rXj"));
    rCzk = new QRadioButton(QStringLiteral("储值卡结账"), payGroup);
    rCzk->setObjectName(QStringLiteral("rCzk"));
    rYhk = new QRadioButton(QStringLiteral("信用卡结账"), payGroup);
    rYhk->setObjectName(QStringLiteral("rYhk"));
    rLhjz = new QRadioButton(QStringLiteral("联合结账"), payGroup);
    rLhjz->setObjectName(QStringLiteral("rLhjz"));
    tNote = new QLineEdit(payGroup);
    tNote->setObjectName(QStringLiteral("tNote"));
    tNote->setMaxLength(32);
    btnGd = new QPushButton(QStringLiteral("挂单(F3)"), payGroup);
    btnGd->setObjectName(QStringLiteral("btnGd"));
    btnOk = new QPushButton(QStringLiteral("确定(F5)"), payGroup);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnExit = new QPushButton(QStringLiteral("返回(Esc)"), payGroup);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(new QLabel(QStringLiteral("金额合计："), payGroup));
    totalRow->addWidget(thjje);
    totalRow->addWidget(new QLabel(QStringLiteral("消费"), payGroup));
    totalRow->addWidget(tjf);
    totalRow->addWidget(new QLabel(QStringLiteral("元积一分"), payGroup));
    totalRow->addWidget(labelJf);
    totalRow->addStretch();
    auto *payRow = new QHBoxLayout;
    for (QRadioButton *r : {rXj, rCzk, rYhk, rLhjz}) payRow->addWidget(r);
    payRow->addStretch();
    auto *noteRow = new QHBoxLayout;
    noteRow->addWidget(new QLabel(QStringLiteral("消费备注："), payGroup));
    noteRow->addWidget(tNote, 1);
    noteRow->addWidget(btnGd);
    noteRow->addWidget(btnOk);
    noteRow->addWidget(btnExit);
    auto *payLayout = new QVBoxLayout(payGroup);
    payLayout->addLayout(totalRow);
    payLayout->addLayout(payRow);
    payLayout->addLayout(noteRow);

    // No button is default or auto-default, so Enter in a text box presses nothing; F keys and Esc
    // are routed through handleKey instead.
    for (QPushButton *b : {btnSele, btnModi, btnDele, btnOk2, btnExit2, btnGd, btnOk, btnExit}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memberGroup);
    layout->addWidget(cartGroup, 1);
    layout->addWidget(payGroup);
    resize(900, 620);

    // textEdited fires only for typing, not for the setText and clear calls in prepare or after
    // adding a line, so those never reopen the picker.
    connect(tKey, &QLineEdit::textEdited, this, &TF_Hyxf_Xf::btnSeleClick);
    connect(btnSele, &QPushButton::clicked, this, &TF_Hyxf_Xf::btnSeleClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Hyxf_Xf::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Hyxf_Xf::btnDeleClick);
    connect(cxGrid1, &ui::ListGrid::modifyRequested, this, [this](int) { btnModiClick(); });
    connect(cxGridGoods, &ui::ListGrid::modifyRequested, this, [this](int) { btnOk2Click(); });
    // Moving through the picker shows or hides the staff chooser to match the current goods row.
    connect(cxGridGoods, &ui::ListGrid::currentRowChanged, this, [this](int) { pickerRowChanged(); });
    connect(btnOk2, &QPushButton::clicked, this, &TF_Hyxf_Xf::btnOk2Click);
    connect(btnExit2, &QPushButton::clicked, this, &TF_Hyxf_Xf::hidePicker);
    connect(thjje, &QLineEdit::textChanged, this, &TF_Hyxf_Xf::updatePoints);
    connect(tjf, &QLineEdit::textChanged, this, &TF_Hyxf_Xf::updatePoints);
    connect(btnGd, &QPushButton::clicked, this, &TF_Hyxf_Xf::btnGdClick);
    connect(btnOk, &QPushButton::clicked, this, &TF_Hyxf_Xf::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // Keyboard preview: the dialog's keys reach it from every control.
    for (QWidget *child : findChildren<QWidget *>()) child->installEventFilter(this);
}

TF_Hyxf_Fk *TF_Hyxf_Xf::cashDialog()
{
    // Created on first use and reused afterwards, parented to this dialog.
    if (!fk) fk = new TF_Hyxf_Fk(this);
    return fk;
}

TF_Hyxf_Fk2 *TF_Hyxf_Xf::splitDialog()
{
    if (!fk2) fk2 = new TF_Hyxf_Fk2(this);
    return fk2;
}

TF_Hyxf_Modi *TF_Hyxf_Xf::lineEditor()
{
    if (!modi) modi = new TF_Hyxf_Modi(this);
    return modi;
}

bool TF_Hyxf_Xf::run(const QString &hySn, SaleMode mode)
{
    if (!prepare(hySn, mode)) return false;
    // exec's result is ignored: holding also accepts, so changed_, set only by a settlement,
    // decides the return value.
    exec();
    return changed_;
}

bool TF_Hyxf_Xf::prepare(const QString &hySn, SaleMode mode)
{
    // Both flags are reset before anything can fail, so a true value from an earlier run cannot
    // leak into this one.
    changed_ = false;
    heldOrderOpen_ = false;
    mode_ = mode;
    const app::Session &session = app::session();
    // Messages go to the parent because this dialog is not yet shown.
    if (!ui::runAction(parentWidget(), [&] { member_ = loadSaleMember(hySn); })) return false;
    // Without the member there is no discount or balance to sell with.
    if (!member_.found) {
        ui::showInfo(salemsg::memberMissing(), parentWidget());
        return false;
    }

    setWindowTitle(mode == SaleMode::Sale ? QStringLiteral("增加消费") : QStringLiteral("会员退货"));
    RzPanel_Goods->hide();
    comFwyg->hide();
    lFwyg->hide();

    hy_bh->setText(member_.hyBh);
    hy_name->setText(member_.hyName);
    hk_name->setText(member_.hkName);
    hy_jf->setText(member_.hyJf.toPlain());
    hy_zje->setText(member_.hyZje.toFixed2());
    hy_zhje->setText(member_.hyZhje.toFixed2());
    // The discount field is left blank when the member has none.
    hk_dzl->setText(member_.hasDiscount ? member_.hkDzl.toFixed2() : QString());

    tKey->clear();
    tsl->setText(QStringLiteral("1"));
    tNote->clear();
    thjje->setText(Money().toFixed2());
    tjf->setText(session.params.cs_mfje);
    updatePoints();

    // rCzk is re-enabled first, because an earlier member with no balance may have left it
    // disabled. Cash is checked, then stored value replaces it when the balance is positive: a
    // balance of 12.50 preselects stored value, while 0.00 keeps cash and disables stored value.
    rCzk->setEnabled(true);
    rXj->setChecked(true);
    if (member_.hyZhje > Money())
        rCzk->setChecked(true);
    else
        rCzk->setEnabled(false);
    // A return allows only cash or stored value; credit card, combined payment and holding are
    // disabled.
    rYhk->setEnabled(mode == SaleMode::Sale);
    rLhjz->setEnabled(mode == SaleMode::Sale);
    btnGd->setEnabled(mode == SaleMode::Sale);

    // In order, this fills staff names, loads the unfiltered picker, opens the cart (whose
    // returned text becomes the note), reloads the grid and recomputes the total. A failure at any
    // step makes run return without showing the dialog.
    const bool opened = ui::runAction(parentWidget(), [&] {
        ui::fillComboPlain(comFwyg, members::staffNames(), QString(), true);
        comFwyg->setCurrentIndex(0);
        const db::Statement q = goods::salePickerQuery(QString());
        cxGridGoods->setQuery(q.sql, q.binds);
        tNote->setText(openCart(session.currentOperator, member_.hySn, mode));
        reloadCart();
        recomputeTotal();
    });
    if (!opened) return false;
    // Opening empties the cart: lines found now came from a held order.
    heldOrderOpen_ = mode == SaleMode::Sale && cxGrid1->rowCount() > 0;
    tKey->setFocus();
    return true;
}

void TF_Hyxf_Xf::reloadCart()
{
    // The grid shows the operator's cart, so each operator at a console works on their own lines.
    const db::Statement rows = cartRows(app::session().currentOperator);
    cxGrid1->setQuery(rows.sql, rows.binds);
}

void TF_Hyxf_Xf::recomputeTotal()
{
    thjje->setText(cartTotal(app::session().currentOperator).toFixed2());
}

void TF_Hyxf_Xf::updatePoints()
{
    // Recomputed on every edit of either field and once in prepare. tjf's text is read as a whole
    // number, and an empty field gives zero.
    const qint64 points = pointsFor(ui::typedAmount(thjje), Money::fromInt(tjf->text().toLongLong()));
    labelJf->setText(QStringLiteral("本次消费共积") + QString::number(points) + QStringLiteral("分"));
}

void TF_Hyxf_Xf::btnSeleClick()
{
    RzPanel_Goods->show();
    // Each edit of tKey reruns the search with the text typed so far.
    const db::Statement q = goods::salePickerQuery(tKey->text());
    ui::runAction(this, [&] { cxGridGoods->setQuery(q.sql, q.binds); });
    // Called directly, so the staff chooser matches the reloaded list without depending on
    // currentRowChanged.
    pickerRowChanged();
}

void TF_Hyxf_Xf::pickerRowChanged()
{
    // A goods row with its g_rgfw bit on shows the staff chooser; an empty list hides it.
    const bool service = cxGridGoods->rowCount() > 0 && db::bitOn(cxGridGoods->currentValue(QStringLiteral("g_rgfw")));
    comFwyg->setVisible(service);
    lFwyg->setVisible(service);
}

void TF_Hyxf_Xf::hidePicker() { RzPanel_Goods->hide(); }

void TF_Hyxf_Xf::btnOk2Click()
{
    const Money quantity = Money::fromInt(tsl->text().toLongLong());
    // A quantity of 0, an empty field or a negative number is refused with the picker still open.
    if (quantity <= Money()) {
        ui::showInfo(salemsg::quantityNotPositive(), this);
        return;
    }
    // The picker closes before the row check, so with no row selected the method returns silently
    // and nothing is added.
    hidePicker();
    if (cxGridGoods->rowCount() == 0 || cxGridGoods->currentRow() < 0) return;
    const app::Session &session = app::session();
    AddLineRequest request;
    request.operatorName = session.currentOperator;
    request.hySn = member_.hySn;
    request.gSn = cxGridGoods->currentValue(QStringLiteral("g_sn")).toString();
    request.quantity = quantity;
    request.discount = member_.discount();
    // isHidden reflects the setVisible call in pickerRowChanged, so goods that are not services
    // send no staff name.
    request.staff = comFwyg->isHidden() ? QString() : comFwyg->currentText();
    request.mode = mode_;
    request.zeroStockAllowed = db::switchOn(session.params.cs_lkcxs);
    const bool added = ui::runAction(this, [&] {
        const QString refusal = addLine(request);
        // A refusal skips the reload and makes runAction fail, so tKey keeps its text for another
        // try.
        if (!refusal.isEmpty()) return refusal;
        reloadCart();
        // The grid's last row is made current, where the reloaded cart is taken to place the new
        // line.
        cxGrid1->setCurrentRow(cxGrid1->rowCount() - 1);
        recomputeTotal();
        return QString();
    });
    if (!added) return;
    tKey->clear();
    tKey->setFocus();
}

void TF_Hyxf_Xf::btnModiClick()
{
    // F9 or the button on an empty cart does nothing.
    if (cxGrid1->rowCount() == 0) return;
    const qint64 id = cxGrid1->currentValue(QStringLiteral("id")).toLongLong();
    // The grid and total are refreshed whether the editor saved, was cancelled or found the line
    // gone.
    lineEditor()->run(id, mode_);
    ui::runAction(this, [&] {
        cxGrid1->refresh();
        recomputeTotal();
    });
}

void TF_Hyxf_Xf::btnDeleClick()
{
    if (cxGrid1->rowCount() == 0) return;
    if (!ui::askYesNo(QStringLiteral("您确定要删除该商品信息吗！"), this)) return;
    const qint64 id = cxGrid1->currentValue(QStringLiteral("id")).toLongLong();
    ui::runAction(this, [&] {
        deleteLine(app::session().currentOperator, id);
        cxGrid1->refresh();
        recomputeTotal();
    });
}

void TF_Hyxf_Xf::btnGdClick()
{
    // A return or an empty cart is never held.
    if (mode_ != SaleMode::Sale || cxGrid1->rowCount() == 0) return;
    if (!ui::askYesNo(QStringLiteral("您确定要进行挂单操作吗！"), this)) return;
    // Holding accepts without setting changed_, so run reports no settlement.
    if (ui::runAction(this, [&] { holdCart(app::session().currentOperator, member_.hySn, tNote->text()); })) accept();
}

void TF_Hyxf_Xf::reject()
{
    // A held order reopened here is held again when the dialog is left without settling or
    // holding. The flag is cleared first, so a second reject cannot hold the cart twice.
    if (heldOrderOpen_) {
        heldOrderOpen_ = false;
        ui::runAction(this, [&] { holdCart(app::session().currentOperator, member_.hySn, tNote->text()); });
    }
    ui::BaseDialog::reject();
}

void TF_Hyxf_Xf::btnOkClick()
{
    // F5 or the button on an empty cart does nothing.
    if (cxGrid1->rowCount() == 0) return;
    const app::Session &session = app::session();
    Settlement s;
    s.operatorName = session.currentOperator;
    s.hySn = member_.hySn;
    s.mode = mode_;
    // The total is whatever thjje shows at the moment of the click.
    s.total = ui::typedAmount(thjje);
    s.perPoint = Money::fromInt(tjf->text().toLongLong());
    s.note = tNote->text();
    s.zeroStockAllowed = db::switchOn(session.params.cs_lkcxs);
    // Precedence is stored value, then credit card, then combined payment; anything else counts as
    // cash.
    s.kind = rCzk->isChecked() ? PayStoredValue
             : rYhk->isChecked() ? PayCreditCard
             : rLhjz->isChecked() ? PayCombined
                                  : PayCash;
    // Stock is checked before the total and before any payment dialog, so no money is collected
    // for a cart that fails the check.
    if (!ui::runAction(this, [&] { return stockRefusal(s.operatorName, s.mode, s.zeroStockAllowed); })) return;
    // Only a negative total is refused; a total of 0.00 still passes and, for cash, opens the cash
    // dialog.
    if (s.total < Money()) {
        ui::showInfo(salemsg::totalNegative(), this);
        return;
    }
    // Cancelling the cash dialog leaves this dialog open with the cart intact.
    if (s.kind == PayCash && !cashDialog()->run(s.total)) return;
    // The three parts are copied only for combined payment; every other kind leaves them at their
    // defaults.
    if (s.kind == PayCombined) {
        TF_Hyxf_Fk2 *split = splitDialog();
        if (!split->run(s.total, member_.hyZhje)) return;
        s.cash = split->cash();
        s.stored = split->stored();
        s.card = split->card();
    }
    // Only sales are checked against the balance. With a balance of 20.00, a total of 35.00 is
    // refused and a total of 20.00 passes.
    if (s.kind == PayStoredValue && mode_ == SaleMode::Sale && member_.hyZhje < s.total) {
        ui::showInfo(salemsg::storedValueShort(), this);
        return;
    }
    SettlementResult result;
    const bool settled = ui::runAction(this, [&] {
        result = settle(s);
        return result.refusal;
    });
    // Either a refusal or a result that is not done keeps the dialog open. changed_ is set only
    // here.
    if (!settled || !result.done) return;
    changed_ = true;
    accept();
}

bool TF_Hyxf_Xf::handleKey(int key, bool inTextBox)
{
    // While the picker is open, only F5 and Esc are taken; every other key, including Del, F9 and
    // F3, goes to the focused control.
    if (RzPanel_Goods->isVisible()) {
        if (key == Qt::Key_F5) {
            btnOk2Click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            hidePicker();
            return true;
        }
        return false;
    }
    switch (key) {
    case Qt::Key_Delete:
        if (inTextBox) return false;  // Del edits the text being typed
        btnDeleClick();
        return true;
    case Qt::Key_F9: btnModiClick(); return true;
    case Qt::Key_F5: btnOkClick(); return true;
    case Qt::Key_F3:
        // F3 is consumed even when holding is disabled, so it never reaches a control.
        if (btnGd->isEnabled()) btnGdClick();
        return true;
    // Esc calls the overridden reject, so a reopened held order is held again.
    case Qt::Key_Escape: reject(); return true;
    default: return false;
    }
}

bool TF_Hyxf_Xf::eventFilter(QObject *watched, QEvent *event)
{
    // Keys are filtered only while the dialog is visible. A key counts as typed in a text box only
    // when the target is a QLineEdit, so Del in tKey or tNote deletes text.
    if (event->type() == QEvent::KeyPress && isVisible()) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        // A handled key is consumed here, before the child control sees it.
        if (handleKey(keyEvent->key(), qobject_cast<QLineEdit *>(watched) != nullptr)) return true;
    }
    return ui::BaseDialog::eventFilter(watched, event);
}

void TF_Hyxf_Xf::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the dialog itself rather than a child are treated as not being typed in a
    // text box.
    if (handleKey(event->key(), false)) {
        event->accept();
        return;
    }
    // Unhandled keys go straight to QDialog::keyPressEvent, not through any BaseDialog override.
    QDialog::keyPressEvent(event);
}

}  // namespace desk
