/*
 * A modal dialog that edits one pending line of a goods document. runAdd starts a new line and
 * runModify loads an existing one; both go through show, which fills in the goods' details and
 * history grid, proposes a price and quantity, and runs the dialog. lineId_ is the state they
 * share: zero makes btnOKClick add a line, any other value makes it modify that line. The total
 * box follows the price and quantity boxes through updateTotal. Only Movement::Receipt gets the
 * receipt name, title and price caption; any other movement gets the return ones.
 */
#include "goods/tf_cgjh_sele.h"

#include "app/core/session.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/listgrid.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace goods {

using db::Money;

TF_Cgjh_Sele::TF_Cgjh_Sele(QWidget *parent, Movement movement) : ui::BaseDialog(parent), movement_(movement)
{
    const bool receipt = movement == Movement::Receipt;
    setObjectName(receipt ? QStringLiteral("TF_Cgjh_Sele") : QStringLiteral("TF_Cgth_Sele"));
    setWindowTitle(receipt ? QStringLiteral("商品进货信息") : QStringLiteral("商品退货信息"));
    setModal(true);

    auto *info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto *infoForm = new QFormLayout(info);
    // Loops over pointers to the six label members, so each one is created and parented to the
    // group box in a single step.
    for (QLabel **label : {&lSn, &lName, &lUnit, &lStock, &lRemark, &lPrice}) *label = new QLabel(info);
    lStock->setObjectName(QStringLiteral("g_kc"));
    infoForm->addRow(QStringLiteral("商品编号："), lSn);
    infoForm->addRow(QStringLiteral("商品名称："), lName);
    infoForm->addRow(QStringLiteral("单        位："), lUnit);
    infoForm->addRow(QStringLiteral("当前库存："), lStock);
    infoForm->addRow(QStringLiteral("备        注："), lRemark);
    infoForm->addRow(QStringLiteral("参考进价："), lPrice);

    tgpjjj = ui::named(new QLineEdit(this), "tgpjjj");
    ui::moneyInput(tgpjjj, 8);
    tsl = ui::named(new QLineEdit(this), "tsl");
    ui::digitsOnly(tsl, 5);
    tzje = ui::named(new QLineEdit(this), "tzje");
    // The total can't be typed; it only changes through updateTotal.
    tzje->setReadOnly(true);
    auto *inputs = new QFormLayout;
    inputs->addRow(receipt ? QStringLiteral("进货价格：") : QStringLiteral("退货单价："), tgpjjj);
    inputs->addRow(QStringLiteral("数量："), tsl);
    inputs->addRow(QStringLiteral("总金额："), tzje);

    cxGrid = ui::named(new ui::ListGrid(this), "cxGrid");
    cxGrid->setToolTip(QStringLiteral("正数为进货数量，负数为退货数量。"));
    using K = ui::ColumnKind;
    cxGrid->setColumns({{QStringLiteral("gl_djh"), QStringLiteral("单据号"), K::Text, 130},
                        {QStringLiteral("j_jhrq"), QStringLiteral("供货日期"), K::Text, 100},
                        {QStringLiteral("j_dj"), QStringLiteral("单价"), K::Money, 80},
                        {QStringLiteral("j_sl"), QStringLiteral("数量"), K::Decimal, 70},
                        {QStringLiteral("j_zje"), QStringLiteral("总金额"), K::Money, 90}});

    btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this, false);
    btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, false);

    auto *top = new QHBoxLayout;
    top->addWidget(info, 1);
    top->addLayout(inputs, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cxGrid, 1);
    layout->addLayout(ui::buttonRow({btnOK, btnExit}));
    resize(620, 460);

    // A change in either box recomputes the total, so it follows every keystroke.
    connect(tgpjjj, &QLineEdit::textChanged, this, &TF_Cgjh_Sele::updateTotal);
    connect(tsl, &QLineEdit::textChanged, this, &TF_Cgjh_Sele::updateTotal);
    connect(btnOK, &QPushButton::clicked, this, &TF_Cgjh_Sele::btnOKClick);
    // Exit rejects, so runAdd or runModify returns false and nothing is saved.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

bool TF_Cgjh_Sele::runAdd(const QString &gSn)
{
    // Resetting lineId_ here makes btnOKClick add a line. Without it, a dialog reused after
    // runModify would overwrite the previously modified line.
    lineId_ = 0;
    std::optional<DocumentGoods> goods;
    // If the read fails or the goods is not found, the method returns false without showing the
    // dialog. Otherwise the preset price and a quantity of 1 are proposed.
    if (!ui::runAction(parentWidget(), [&] { goods = documentGoods(gSn); }) || !goods) return false;
    return show(gSn, goods->presetPrice, Money::fromInt(1));
}

bool TF_Cgjh_Sele::runModify(qint64 lineId)
{
    std::optional<PendingLine> line;
    // The line is looked up for the session's current operator. If it can't be read or isn't
    // found, lineId_ keeps its old value and the dialog is not shown.
    if (!ui::runAction(parentWidget(), [&] { line = pendingLine(app::session().currentOperator, lineId); }) || !line)
        return false;
    lineId_ = lineId;
    return show(line->gSn, line->price, line->quantity);
}

bool TF_Cgjh_Sele::show(const QString &gSn, Money price, Money quantity)
{
    gSn_ = gSn;
    std::optional<DocumentGoods> goods;
    // gSn_ is already set at this point. If this read fails or the goods is missing, the method
    // returns false without showing the dialog.
    const bool read = ui::runAction(parentWidget(), [&] {
        goods = documentGoods(gSn);
        const db::Statement history = goodsHistoryQuery(gSn);
        cxGrid->setQuery(history.sql, history.binds);
    });
    if (!read || !goods) return false;
    lSn->setText(goods->gSn);
    lName->setText(goods->name);
    lUnit->setText(goods->unit);
    lStock->setText(goods->stock.toFixed2());
    lRemark->setText(goods->remark);
    // The preset price is shown for reference only. The editable price is the one passed in: the
    // preset price when adding, the line's own price when modifying.
    lPrice->setText(QStringLiteral("￥") + goods->presetPrice.toFixed2() + QStringLiteral("元"));
    tgpjjj->setText(price.toFixed2());
    // The quantity is shown through truncated(), as a whole number with no decimals.
    tsl->setText(QString::number(quantity.truncated()));
    updateTotal();
    // Focus goes to the quantity with all its text selected, so typing replaces the proposed
    // value.
    tsl->setFocus();
    tsl->selectAll();
    // The result is Accepted only through the accept() in btnOKClick.
    return exec() == QDialog::Accepted;
}

void TF_Cgjh_Sele::updateTotal()
{
    // For example, a quantity of 3 at a price of 12.50 gives 37.50.
    const Money total = ui::typedAmount(tsl) * ui::typedAmount(tgpjjj);
    tzje->setText(total.display());
}

void TF_Cgjh_Sele::btnOKClick()
{
    const Money price = ui::typedAmount(tgpjjj);
    const Money quantity = ui::typedAmount(tsl);
    const QString op = app::session().currentOperator;
    const bool saved = ui::runAction(this, [&] {
        return lineId_ == 0 ? addPendingLine(op, gSn_, price, quantity) : modifyPendingLine(op, lineId_, price, quantity);
    });
    // The dialog closes only when runAction reports success. Otherwise it stays open with the
    // typed values.
    if (saved) accept();
}

}  // namespace goods
