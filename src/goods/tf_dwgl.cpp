/*
 * A dialog that lists the units of goods, with an inline panel to add a unit and a button to
 * delete the current one. choose runs it modally. When fromGoodsDialog is true, btnOKClick stores
 * the current unit's name in chosen_ and accepts; otherwise it only rejects. btnOKClick is reached
 * from the OK button, from a grid modify request and after a successful deletion. Every time the
 * dialog is shown, the add panel is hidden and the list is reloaded. confirmButton gives the base
 * dialog btnAddOk only while the add panel is visible.
 */
#include "goods/tf_dwgl.h"

#include "goods/core/catalogue.h"
#include "goods/core/units.h"
#include "ui/action.h"
#include "ui/listgrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace goods {

TF_Dwgl::TF_Dwgl(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Dwgl"));
    setWindowTitle(QStringLiteral("单位管理"));

    cxGrid = new ui::ListGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    cxGrid->setColumns({{QStringLiteral("dw_sn"), QStringLiteral("编号"), ui::ColumnKind::Text, 80},
                        {QStringLiteral("dw_name"), QStringLiteral("单位名称"), ui::ColumnKind::Text, 160}});

    addPanel = new QGroupBox(QStringLiteral("添加单位"), this);
    addPanel->setObjectName(QStringLiteral("addPanel"));
    tname = new QLineEdit(addPanel);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(32);
    btnAddOk = new QPushButton(QStringLiteral("确认添加(F5)"), addPanel);
    btnAddOk->setObjectName(QStringLiteral("btnAddOk"));
    auto *panelLayout = new QHBoxLayout(addPanel);
    panelLayout->addWidget(new QLabel(QStringLiteral("单位名称："), addPanel));
    panelLayout->addWidget(tname);
    panelLayout->addWidget(btnAddOk);
    addPanel->hide();

    btnAdd = new QPushButton(QStringLiteral("增加"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDel = new QPushButton(QStringLiteral("删除"), this);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    // None of these buttons becomes the default when it gets focus, so Enter is not taken by
    // whichever button happens to be focused.
    for (QPushButton *b : {btnAdd, btnDel, btnExit, btnAddOk}) b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnAdd, btnDel, btnOK, btnExit}) buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid, 1);
    layout->addWidget(addPanel);
    layout->addLayout(buttons);
    resize(360, 420);

    connect(btnAdd, &QPushButton::clicked, this, &TF_Dwgl::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TF_Dwgl::btnDelClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Dwgl::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAddOk, &QPushButton::clicked, this, &TF_Dwgl::btnAddOkClick);
    // Pressing Enter in the name box submits the unit the same way the button does.
    connect(tname, &QLineEdit::returnPressed, this, &TF_Dwgl::btnAddOkClick);
    // The row index is ignored. A modify request on the grid acts like pressing OK.
    connect(cxGrid, &ui::ListGrid::modifyRequested, this, [this](int) { btnOKClick(); });
}

bool TF_Dwgl::choose(bool fromGoodsDialog)
{
    // The flag holds only for this exec and is cleared afterwards, so a dialog shown any other way
    // just closes on OK.
    fromGoodsDialog_ = fromGoodsDialog;
    // Clearing chosen_ ensures a cancelled choice doesn't hand back the unit from an earlier call.
    chosen_.clear();
    const bool chosen = exec() == QDialog::Accepted;
    fromGoodsDialog_ = false;
    return chosen;
}

void TF_Dwgl::showEvent(QShowEvent *event)
{
    // Hiding the panel on every show keeps a half-finished addition from reappearing.
    addPanel->hide();
    reload();
    ui::BaseDialog::showEvent(event);
}

void TF_Dwgl::reload()
{
    ui::runAction(this, [&] {
        const db::Statement list = unitListQuery();
        cxGrid->setQuery(list.sql, list.binds);
    });
}

// Returns null while the add panel is hidden.
QPushButton *TF_Dwgl::confirmButton() const { return addPanel->isVisible() ? btnAddOk : nullptr; }

void TF_Dwgl::btnAddClick()
{
    addPanel->show();
    tname->clear();
    tname->setFocus();
}

void TF_Dwgl::btnAddOkClick()
{
    ui::runAction(this, [&] {
        const QString refusal = addUnit(tname->text());
        // A non-empty refusal stops here, and the panel stays open with the typed name.
        if (!refusal.isEmpty()) return refusal;
        addPanel->hide();
        reload();
        cxGrid->setCurrentRow(0);  // the newest unit comes first
        return QString();
    });
}

void TF_Dwgl::btnDelClick()
{
    // With an empty grid there is nothing to delete, so the method does nothing.
    if (cxGrid->rowCount() == 0) return;
    const QString name = cxGrid->currentValue(QStringLiteral("dw_name")).toString();
    const qint64 id = cxGrid->currentValue(QStringLiteral("id")).toLongLong();
    // The refusal check uses the unit's name, while the deletion itself uses its id. A refused
    // unit is never offered for deletion.
    if (!ui::runAction(this, [&] { return unitDeleteRefusal(name); })) return;
    if (!ui::askYesNo(msg::askDeleteUnit(), this)) return;
    const bool deleted = ui::runAction(this, [&] {
        const QString refusal = removeUnit(id);
        // The grid is refreshed only when the removal succeeded.
        if (refusal.isEmpty()) cxGrid->refresh();
        return refusal;
    });
    // After a deletion the dialog closes. From the goods dialog it accepts with the unit in the
    // row that is now current, or an empty name if no rows are left. Otherwise it rejects.
    if (deleted) btnOKClick();
}

void TF_Dwgl::btnOKClick()
{
    if (fromGoodsDialog_) {
        // An empty grid still accepts, so choose returns true with an empty chosenUnit.
        chosen_ = cxGrid->rowCount() > 0 ? cxGrid->currentValue(QStringLiteral("dw_name")).toString() : QString();
        accept();
        return;
    }
    reject();
}

}  // namespace goods
