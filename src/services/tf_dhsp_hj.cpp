/*
 * Lets a member spend points on membership days for the redemption cart. prepare must run before
 * exec: it loads the member, shows the stored points and the exchange rate, and resets the entry
 * to 0 together with a 0-day preview. The rate is read from the session parameters cs_dhjf and
 * cs_dhts on every use. Because of that, changing the settings through the link is picked up by
 * the rate label and the preview. save builds a membership line for addMembershipLine. points_ is
 * set only when the line is added, and the cart dialog reads it after accept.
 */
#include "services/tf_dhsp_hj.h"

#include "app/core/session.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace services {

TF_Dhsp_Hj::TF_Dhsp_Hj(QWidget *parent) : ui::BaseDialog(parent)
{
    using ui::named;
    setObjectName(QStringLiteral("TF_Dhsp_Hj"));
    setWindowTitle(QStringLiteral("积分换会籍"));
    setModal(true);

    hy_jf = named(new QLabel, "hy_jf");
    dhbl = named(new QLabel, "dhbl");
    tjf = named(new QLineEdit, "tjf");
    ui::digitsOnly(tjf, 6);
    lMsg = named(new QLabel, "lMsg");
    auto *hint = named(new QLabel(QStringLiteral("提示：会员可根据兑换比率来用积分换取会籍，换取的会籍会自动加到截止日期上。\n"
                                                 "兑换比率可以在系统中设置。")),
                       "lHint");
    hint->setWordWrap(true);
    // The link target "#" is never followed; linkActivated only calls openSettings.
    lSetHj = named(new QLabel(QStringLiteral("<a href=\"#\">点击这里设置</a>")), "lSetHj");
    lSetHj->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(lSetHj, &QLabel::linkActivated, this, &TF_Dhsp_Hj::openSettings);
    connect(tjf, &QLineEdit::textChanged, this, &TF_Dhsp_Hj::showPreview);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("可用积分："), hy_jf);
    form->addRow(QStringLiteral("兑换比率："), dhbl);
    form->addRow(QStringLiteral("兑换积分："), tjf);
    form->addRow(QString(), lMsg);

    auto *btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this, false);
    auto *btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, false);
    connect(btnOK, &QPushButton::clicked, this, &TF_Dhsp_Hj::save);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(lSetHj);
    layout->addLayout(ui::buttonRow({btnOK, btnExit}));
    setMinimumWidth(420);
}

bool TF_Dhsp_Hj::prepare(const QString &hySn, const std::function<void(QWidget *)> &openParameters)
{
    openParameters_ = openParameters;
    // The link is hidden when no opener was given, and openSettings also does nothing in that
    // case.
    lSetHj->setVisible(bool(openParameters_));
    std::optional<RedeemMember> member;
    if (!ui::runAction(this, [&] { member = loadRedeemMember(hySn); })) return false;
    if (!member) {
        ui::showInfo(redeemmsg::noMember, this);
        return false;
    }
    hySn_ = member->hySn;
    expiry_ = member->expiry;
    // This is reset so that a cancelled dialog does not keep the points of an earlier line.
    points_ = 0;
    hy_jf->setText(QString::number(member->points));
    showRate();
    // The 0-day preview is set directly rather than through showPreview, so it appears even when
    // the rate is not usable.
    lMsg->setText(membershipPreview(0, expiry_));
    {
        // Blocking the signal keeps setText from calling showPreview a second time.
        const QSignalBlocker quiet(tjf);
        tjf->setText(QStringLiteral("0"));
    }
    tjf->setFocus();
    tjf->selectAll();
    return true;
}

ExchangeRate TF_Dhsp_Hj::rate() const
{
    const db::Parameters &p = app::session().params;
    return exchangeRate(p.cs_dhjf, p.cs_dhts);
}

void TF_Dhsp_Hj::showRate()
{
    const db::Parameters &p = app::session().params;
    // The parameter texts are joined as they are. For example, "100" and "30" give
    // "使用100可兑换30天会籍".
    dhbl->setText(QStringLiteral("使用") + p.cs_dhjf + QStringLiteral("可兑换") + p.cs_dhts + QStringLiteral("天会籍"));
}

// Without a usable rate the preview keeps its last text.
void TF_Dhsp_Hj::showPreview()
{
    const ExchangeRate r = rate();
    if (!r.usable()) return;
    // An empty or non-numeric entry converts to 0 points.
    lMsg->setText(membershipPreview(daysFor(tjf->text().toLongLong(), r), expiry_));
}

void TF_Dhsp_Hj::openSettings()
{
    if (!openParameters_) return;
    // When the opener returns, the label and the preview are rebuilt from the parameters as they
    // now stand.
    openParameters_(this);
    showRate();
    showPreview();
}

void TF_Dhsp_Hj::save()
{
    MembershipLine line;
    line.hySn = hySn_;
    // An empty entry becomes 0 points. The rate sent is the one current at save time, not the one
    // shown when the dialog opened.
    line.points = tjf->text().toLongLong();
    line.rate = rate();
    line.operatorName = app::session().currentOperator;
    qint64 days = 0;
    // On failure the dialog stays open and points_ keeps its earlier value.
    if (!ui::runAction(this, [&] { return addMembershipLine(line, &days); })) return;
    points_ = line.points;
    accept();
}

}  // namespace services
