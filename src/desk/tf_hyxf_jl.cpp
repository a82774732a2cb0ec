/*
 * Coach chooser: a grid of staff rows from members::coachChoiceQuery, loaded each time the dialog
 * is shown and cleared when it is hidden. The dialog also has a "remember next time" box that the
 * caller reads through rememberCoach. Confirming, by the button or by the grid's modify request,
 * writes the current row's u_name into the session's handoverText and accepts. Exit rejects and
 * leaves handoverText alone.
 */
#include "desk/tf_hyxf_jl.h"

#include "app/core/session.h"
#include "members/core/staff.h"
#include "ui/action.h"
#include "ui/listgrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace desk {

TF_Hyxf_Jl::TF_Hyxf_Jl(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hyxf_Jl"));
    setWindowTitle(QStringLiteral("选择教练"));
    cxGrid1 = new ui::ListGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns({{QStringLiteral("u_name"), QStringLiteral("姓名"), ui::ColumnKind::Text, 90},
                         {QStringLiteral("du_name"), QStringLiteral("职务"), ui::ColumnKind::Text, 90},
                         {QStringLiteral("u_zt"), QStringLiteral("状态"), ui::ColumnKind::Text, 60},
                         {QStringLiteral("u_tele"), QStringLiteral("联系电话"), ui::ColumnKind::Text, 110},
                         {QStringLiteral("u_address"), QStringLiteral("联系地址"), ui::ColumnKind::Text, 160},
                         {QStringLiteral("u_note"), QStringLiteral("备注"), ui::ColumnKind::Text, 140}});
    // The signal's row argument is dropped, and a modify request on the grid confirms exactly like
    // the button.
    connect(cxGrid1, &ui::ListGrid::modifyRequested, this, &TF_Hyxf_Jl::btnOKClick);

    chkXz = new QCheckBox(QStringLiteral("下次自动选择所选教练"), this);
    chkXz->setObjectName(QStringLiteral("chkXz"));
    btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    connect(btnOK, &QPushButton::clicked, this, &TF_Hyxf_Jl::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkXz);
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(bottom);
    resize(720, 400);
}

bool TF_Hyxf_Jl::rememberCoach() const { return chkXz->isChecked(); }

void TF_Hyxf_Jl::showEvent(QShowEvent *event)
{
    // The box is unticked on every showing, so a remember choice applies only to the confirmation
    // of this showing.
    chkXz->setChecked(false);
    // If the query fails inside runAction, the grid stays as hideEvent left it, empty.
    ui::runAction(this, [&] {
        const db::Statement coaches = members::coachChoiceQuery();
        cxGrid1->setQuery(coaches.sql, coaches.binds);
    });
    ui::BaseDialog::showEvent(event);
}

void TF_Hyxf_Jl::hideEvent(QHideEvent *event)
{
    // Clearing on hide makes every showing read the coach list afresh.
    cxGrid1->clear();
    ui::BaseDialog::hideEvent(event);
}

void TF_Hyxf_Jl::btnOKClick()
{
    // With no row to take, handoverText keeps whatever it already held and the dialog still
    // accepts, so acceptance alone does not prove a coach was picked.
    if (cxGrid1->rowCount() > 0 && cxGrid1->currentRow() >= 0)
        app::session().handoverText = cxGrid1->currentValue(QStringLiteral("u_name")).toString();
    accept();
}

}  // namespace desk
