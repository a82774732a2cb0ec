/*
 * Runs the member's redemption cart. The dialog shows the member, a goods list filtered by the
 * search box, and the operator's cart lines. prepare must run before exec: it loads the member,
 * empties the operator's cart, and loads both grids. Each added line goes through one of two child
 * dialogs that are created once and reused. The membership dialog handles the membership goods,
 * and the goods dialog handles everything else. remaining_ starts at the member's stored points
 * and is then kept locally: adding a line lowers it by the line's points, and deleting a line
 * raises it by the points returned. confirm checks remaining_ before the database is asked to
 * confirm the redemption.
 */
#include "services/tf_dhsp.h"

#include "services/core/redemption.h"
#include "services/tf_dhsp_hj.h"
#include "services/tf_dhsp_sp.h"

#include "app/core/session.h"
#include "ui/action.h"
#include "ui/listgrid.h"
#include "ui/messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace services {

TF_Dhsp::TF_Dhsp(QWidget *parent) : ui::BaseDialog(parent)
{
    using ui::named;
    using K = ui::ColumnKind;
    setObjectName(QStringLiteral("TF_Dhsp"));
    setWindowTitle(QStringLiteral("兑换商品"));
    setModal(true);
    resize(760, 620);

    hy_bh = named(new QLabel, "hy_bh");
    hy_name = named(new QLabel, "hy_name");
    hk_name = named(new QLabel, "hk_name");
    hy_jf = named(new QLabel, "hy_jf");
    auto *memberGroup = new QGroupBox(QStringLiteral("会员信息"));
    auto *info = new QGridLayout(memberGroup);
    const QList<QPair<QString, QLabel *>> pairs{{QStringLiteral("会员卡号："), hy_bh},
                                                {QStringLiteral("会员姓名："), hy_name},
                                                {QStringLiteral("会员类型："), hk_name},
                                                {QStringLiteral("会员积分："), hy_jf}};
    for (int i = 0; i < pairs.size(); ++i) {
        // Lays the four pairs out two to a row. For example, i = 3 (the points) gives row 3 / 2 =
        // 1, with the label in column 2 and the value in column 3.
        info->addWidget(new QLabel(pairs[i].first), i / 2, (i % 2) * 2, Qt::AlignRight);
        pairs[i].second->setMinimumWidth(140);
        info->addWidget(pairs[i].second, i / 2, (i % 2) * 2 + 1);
    }
    // Only the value columns 1 and 3 take the extra width, so the labels keep their natural size.
    info->setColumnStretch(1, 1);
    info->setColumnStretch(3, 1);

    tkey = named(new QLineEdit, "tkey");
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    tkey->setToolTip(tkey->placeholderText());
    auto *btnSele = ui::button(QStringLiteral("加入所选商品"), QStringLiteral("btnSele"), this, false);
    goods_ = named(new ui::ListGrid, "cxGridSp");
    goods_->setKeyField(QStringLiteral("g_sn"));
    goods_->setColumns({{"g_sn", QStringLiteral("商品编号"), K::Text, 100},
                        {"g_name", QStringLiteral("商品名称"), K::Text, 200},
                        {"g_dhjf", QStringLiteral("兑换积分"), K::Decimal, 90},
                        {"g_kc", QStringLiteral("库存量"), K::Decimal, 90}});
    auto *goodsGroup = new QGroupBox(QStringLiteral("商品信息"));
    auto *goodsLayout = new QVBoxLayout(goodsGroup);
    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("商品编号或名称：")));
    filter->addWidget(tkey, 1);
    filter->addWidget(btnSele);
    goodsLayout->addLayout(filter);
    goodsLayout->addWidget(goods_, 1);
    // Every change of the search text runs the goods query again.
    connect(tkey, &QLineEdit::textChanged, this, &TF_Dhsp::filterGoods);
    connect(btnSele, &QPushButton::clicked, this, &TF_Dhsp::addSelected);
    // A modify request from the goods grid adds the current goods, the same as the button.
    connect(goods_, &ui::ListGrid::modifyRequested, this, &TF_Dhsp::addSelected);

    cart_ = named(new ui::ListGrid, "cxGridDh");
    cart_->setColumns({{"g_name", QStringLiteral("商品名称"), K::Text, 160},
                       {"dh_sl", QStringLiteral("数量"), K::Integer, 70},
                       {"dh_jf", QStringLiteral("所需积分"), K::Integer, 80},
                       {"dh_note", QStringLiteral("备注"), K::Text, 280}});
    auto *btnDel = ui::button(QStringLiteral("删除(Del)"), QStringLiteral("btnDel"), this, false);
    auto *btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this, false);
    auto *btnCancel = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnCancel"), this, false);
    connect(btnDel, &QPushButton::clicked, this, &TF_Dhsp::deleteLine);
    connect(btnOK, &QPushButton::clicked, this, &TF_Dhsp::confirm);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *cartGroup = new QGroupBox(QStringLiteral("兑换的商品"));
    auto *cartLayout = new QVBoxLayout(cartGroup);
    cartLayout->addWidget(cart_, 1);
    cartLayout->addLayout(ui::buttonRow({btnDel, btnOK, btnCancel}));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memberGroup);
    layout->addWidget(goodsGroup, 1);
    layout->addWidget(cartGroup, 1);

    // Both child dialogs are parented to this dialog and reused for every line, so their own
    // prepare must reset them each time.
    goodsDialog_ = new TF_Dhsp_Sp(this);
    membershipDialog_ = new TF_Dhsp_Hj(this);
}

bool TF_Dhsp::prepare(const QString &hySn)
{
    std::optional<RedeemMember> member;
    // The operator name is read once, so the cart that is cleared and the cart that is listed
    // belong to the same operator.
    const QString operatorName = app::session().currentOperator;
    const bool read = ui::runAction(this, [&] {
        member = loadRedeemMember(hySn);
        // When the member is not found, the operator's cart is left untouched.
        if (member) clearCart(operatorName);  // an earlier unconfirmed cart is dropped
    });
    // A failed read returns false without the "no member" message.
    if (!read) return false;
    if (!member) {
        ui::showInfo(redeemmsg::noMember, this);
        return false;
    }
    hySn_ = member->hySn;
    hy_bh->setText(member->cardNo);
    hy_name->setText(member->name);
    hk_name->setText(member->typeName);
    // From here on the figure is not re-read from the database; addSelected and deleteLine adjust
    // it.
    remaining_ = member->points;
    showRemaining();
    {
        // Blocking the signal keeps clear() from starting a query. The explicit filterGoods below
        // then runs exactly once, even if the box was already empty.
        const QSignalBlocker quiet(tkey);
        tkey->clear();
    }
    filterGoods();
    // The result is ignored: prepare still returns true if the cart query fails.
    ui::runAction(this, [&] {
        const db::Statement cart = cartQuery(operatorName);
        cart_->setQuery(cart.sql, cart.binds);
    });
    return true;
}

void TF_Dhsp::filterGoods()
{
    ui::runAction(this, [this] {
        const db::Statement goods = redeemableGoodsQuery(tkey->text());
        goods_->setQuery(goods.sql, goods.binds);
    });
}

void TF_Dhsp::showRemaining() { hy_jf->setText(QString::number(remaining_)); }

void TF_Dhsp::addSelected()
{
    // Nothing happens when the list is empty or no row is current.
    if (goods_->rowCount() == 0 || goods_->currentRow() < 0) return;
    const QString gSn = goods_->currentValue(QStringLiteral("g_sn")).toString();
    std::optional<qint64> points;
    // The membership goods opens the days-for-points dialog with the parameter opener. Any other
    // g_sn opens the quantity dialog for that goods.
    if (gSn == membershipGoods) {
        if (membershipDialog_->prepare(hySn_, openParameters_) && membershipDialog_->exec() == QDialog::Accepted)
            points = membershipDialog_->points();
    } else {
        if (goodsDialog_->prepare(hySn_, gSn) && goodsDialog_->exec() == QDialog::Accepted)
            points = goodsDialog_->points();
    }
    // points is set only when the child dialog was accepted. For example, 500 remaining and a line
    // of 120 leave 380.
    if (points) {
        remaining_ -= *points;
        showRemaining();
    }
    // The cart is refreshed even when the child dialog was cancelled.
    ui::runAction(this, [this] { cart_->refresh(); });
}

void TF_Dhsp::deleteLine()
{
    if (cart_->rowCount() == 0 || cart_->currentRow() < 0) return;
    if (!ui::askYesNo(redeemmsg::askDeleteLine, this)) return;
    // The line's id comes from the row's field "id", which is not one of the displayed columns.
    const qint64 id = cart_->currentValue(QStringLiteral("id")).toLongLong();
    ui::runAction(this, [&] {
        // deleteCartLine returns the points the line held, so deleting that 120 line takes 380
        // back to 500.
        remaining_ += deleteCartLine(app::session().currentOperator, id);
        cart_->refresh();
    });
    showRemaining();
}

void TF_Dhsp::confirm()
{
    // A negative remainder blocks confirmation, while zero is allowed. For example, 500 points
    // against a 520-point cart gives -20 and is refused.
    if (remaining_ < 0) {
        ui::showInfo(redeemmsg::cartAbovePoints, this);
        return;
    }
    // The lambda returns confirmRedemption's refusal text, and the dialog is accepted only when
    // runAction reports success.
    if (ui::runAction(this, [this] { return confirmRedemption(hySn_, app::session().currentOperator).refusal; }))
        accept();
}

void TF_Dhsp::keyPressEvent(QKeyEvent *event)
{
    // F8 and Delete are handled here. Every other key goes to BaseDialog.
    if (event->key() == Qt::Key_F8) {
        addSelected();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        deleteLine();
        event->accept();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace services
