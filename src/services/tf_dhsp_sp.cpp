/*
 * Adds one goods line to the redemption cart. prepare must run before exec: it loads the goods by
 * g_sn, keeps a copy in goods_, and resets the quantity to 1 with an empty note. The read-only
 * points box follows the quantity, as quantity times the goods' unitPoints. save asks first when
 * the quantity is above the stock, then passes a goods line to addGoodsLine. addGoodsLine writes
 * the line's points into points_, which the cart dialog reads after accept.
 */
#include "services/tf_dhsp_sp.h"

#include "app/core/session.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace services {

TF_Dhsp_Sp::TF_Dhsp_Sp(QWidget *parent) : ui::BaseDialog(parent)
{
    using ui::named;
    setObjectName(QStringLiteral("TF_Dhsp_Sp"));
    setWindowTitle(QStringLiteral("添加兑换商品"));
    setModal(true);

    gsn = named(new QLabel, "gsn");
    gname = named(new QLabel, "gname");
    gkc = named(new QLabel, "gkc");
    auto *goodsGroup = new QGroupBox(QStringLiteral("商品信息"));
    auto *goodsForm = new QFormLayout(goodsGroup);
    goodsForm->addRow(QStringLiteral("商品编号："), gsn);
    goodsForm->addRow(QStringLiteral("商品名称："), gname);
    goodsForm->addRow(QStringLiteral("库存数量："), gkc);

    tsl = named(new QLineEdit, "tsl");
    ui::digitsOnly(tsl, 5);
    tdhjf = named(new QLineEdit, "tdhjf");
    // The points box is only computed, never typed into.
    tdhjf->setReadOnly(true);
    tnote = named(new QLineEdit, "tnote");
    tnote->setMaxLength(64);
    auto *lineGroup = new QGroupBox(QStringLiteral("兑换商品"));
    auto *lineForm = new QFormLayout(lineGroup);
    lineForm->addRow(QStringLiteral("兑换数量："), tsl);
    lineForm->addRow(QStringLiteral("所需积分："), tdhjf);
    lineForm->addRow(QStringLiteral("备　　注："), tnote);
    connect(tsl, &QLineEdit::textChanged, this, &TF_Dhsp_Sp::showPoints);

    auto *btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this, false);
    auto *btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, false);
    connect(btnOK, &QPushButton::clicked, this, &TF_Dhsp_Sp::save);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(goodsGroup);
    layout->addWidget(lineGroup);
    layout->addLayout(ui::buttonRow({btnOK, btnExit}));
    setMinimumWidth(360);
}

bool TF_Dhsp_Sp::prepare(const QString &hySn, const QString &gSn)
{
    std::optional<RedeemGoods> goods;
    if (!ui::runAction(this, [&] { goods = loadRedeemGoods(gSn); })) return false;
    if (!goods) {
        ui::showInfo(redeemmsg::noGoods, this);
        return false;
    }
    // The copy is what showPoints and save use, so the goods cannot change while the dialog is
    // open.
    goods_ = *goods;
    hySn_ = hySn;
    points_ = 0;
    gsn->setText(goods_.gSn);
    gname->setText(goods_.name);
    gkc->setText(goods_.stock.toPlain());
    tsl->setText(QStringLiteral("1"));
    // showPoints is called directly, so the box uses the new goods' unitPoints even when the
    // quantity text was already 1.
    showPoints();
    tnote->clear();
    tsl->setFocus();
    tsl->selectAll();
    return true;
}

// For example, quantity 3 at 40 points each shows 120. An empty quantity shows 0.
void TF_Dhsp_Sp::showPoints() { tdhjf->setText(QString::number(tsl->text().toLongLong() * goods_.unitPoints)); }

void TF_Dhsp_Sp::save()
{
    const qint64 quantity = tsl->text().toLongLong();
    // When the stock is exceeded, a "no" answer keeps the dialog open. When it is not exceeded, no
    // question is asked.
    if (aboveStock(goods_, quantity) && !ui::askYesNo(redeemmsg::askAboveStock, this)) return;
    GoodsLine line;
    line.hySn = hySn_;
    line.gSn = goods_.gSn;
    line.quantity = quantity;
    line.note = tnote->text();
    line.operatorName = app::session().currentOperator;
    // The dialog closes only when the line was added.
    if (ui::runAction(this, [&] { return addGoodsLine(line, &points_); })) accept();
}

}  // namespace services
