/*
 * Lists the member event types and edits them in one shared edit group. prepare fills the grid
 * from eventTypeQuery and hides the group. 增加 and 修改 both open the group, and adding_ records
 * whether the confirm button calls addEventType or changeEventType. Deleting asks eventTypeInUse
 * first and refuses a type in use. Each successful change refreshes the grid.
 */
#include "members/tf_hysj_lx.h"

#include "members/core/events.h"

#include "ui/action.h"
#include "ui/listgrid.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace members {

TF_Hysj_Lx::TF_Hysj_Lx(QWidget *parent) : ui::BaseDialog(parent)
{
    setWindowTitle(QStringLiteral("事件类型"));
    resize(480, 420);
    auto *btnAdd = ui::button(QStringLiteral("增加"), QStringLiteral("btnAdd"));
    auto *btnModi = ui::button(QStringLiteral("修改"), QStringLiteral("btnModi"));
    auto *btnDele = ui::button(QStringLiteral("删除"), QStringLiteral("btnDele"));
    auto *btnExit = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit"));
    connect(btnAdd, &QPushButton::clicked, this, &TF_Hysj_Lx::addClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Hysj_Lx::modifyClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Hysj_Lx::deleteClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    grid = ui::named(new ui::ListGrid, "grid");
    grid->setColumns({{QStringLiteral("lx_sn"), QStringLiteral("类型编号"), ui::ColumnKind::Text, 80},
                      {QStringLiteral("lx_name"), QStringLiteral("类型名称"), ui::ColumnKind::Text, 160},
                      {QStringLiteral("lx_val"), QStringLiteral("是否数值型"), ui::ColumnKind::Bit, 90}});
    // The grid's modify request takes the same path as the 修改 button, including its check for a
    // selected row.
    connect(grid, &ui::ListGrid::modifyRequested, this, &TF_Hysj_Lx::modifyClick);

    editGroup = new QGroupBox;
    tname = ui::named(new QLineEdit, "tname");
    tname->setMaxLength(16);
    chkVal = ui::named(new QCheckBox(QStringLiteral("数值类型")), "chkVal");
    btnOK = ui::button(QStringLiteral("确认添加(F5)"), QStringLiteral("btnOK"));
    connect(btnOK, &QPushButton::clicked, this, &TF_Hysj_Lx::btnOKClick);
    auto *edit = new QHBoxLayout(editGroup);
    edit->addWidget(new QLabel(QStringLiteral("类型名称：")));
    edit->addWidget(tname, 1);
    edit->addWidget(chkVal);
    edit->addWidget(btnOK);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(ui::buttonRow({btnAdd, btnModi, btnDele, btnExit}));
    layout->addWidget(grid, 1);
    layout->addWidget(editGroup);
}

// While the edit group is hidden there is no confirm button to offer; once it is shown, btnOK is
// returned.
QPushButton *TF_Hysj_Lx::confirmButton() const { return editGroup->isHidden() ? nullptr : btnOK; }

void TF_Hysj_Lx::prepare()
{
    // Hiding the group on every prepare drops any edit left unfinished from an earlier opening.
    editGroup->hide();
    ui::runAction(this, [&] {
        const db::Statement list = eventTypeQuery();
        grid->setQuery(list.sql, list.binds);
    });
}

void TF_Hysj_Lx::addClick()
{
    // adding_ decides in btnOKClick whether the name becomes a new type or replaces the selected
    // one.
    adding_ = true;
    editGroup->setTitle(QStringLiteral("添加类型"));
    btnOK->setText(QStringLiteral("确认添加(F5)"));
    tname->clear();
    chkVal->setChecked(false);
    editGroup->show();
    tname->setFocus();
}

void TF_Hysj_Lx::modifyClick()
{
    // Without a selected row (currentRow below 0) there is nothing to modify, and the edit group
    // is left as it was.
    if (grid->currentRow() < 0) return;
    adding_ = false;
    editGroup->setTitle(QStringLiteral("修改类型"));
    btnOK->setText(QStringLiteral("确认修改(F5)"));
    tname->setText(grid->currentValue(QStringLiteral("lx_name")).toString());
    // lx_val is a bit column, so it is read through db::bitOn rather than as a plain bool.
    chkVal->setChecked(db::bitOn(grid->currentValue(QStringLiteral("lx_val"))));
    editGroup->show();
    tname->setFocus();
}

void TF_Hysj_Lx::deleteClick()
{
    if (grid->currentRow() < 0) return;
    const QString sn = grid->currentValue(QStringLiteral("lx_sn")).toString();
    bool used = false;
    // A failed check stops here before any question. A type in use is refused before the operator
    // is asked to confirm.
    if (!ui::runAction(this, [&] { used = eventTypeInUse(sn); })) return;
    if (used) {
        ui::showInfo(QStringLiteral("该类型已经在使用，不能删除！"), this);
        return;
    }
    if (!ui::askYesNo(QStringLiteral("您确定要删除该类型信息吗！"), this)) return;
    // The grid reloads only when the delete action reports success.
    if (ui::runAction(this, [&] { return deleteEventType(sn); })) grid->refresh();
}

void TF_Hysj_Lx::btnOKClick()
{
    // Guards direct calls made while the group is hidden, so nothing is saved without the form.
    if (editGroup->isHidden()) return;
    // The selected row's lx_sn is read in both modes; only the change path uses it.
    const QString sn = grid->currentValue(QStringLiteral("lx_sn")).toString();
    const bool saved = ui::runAction(this, [&] {
        return adding_ ? addEventType(tname->text(), chkVal->isChecked())
                       : changeEventType(sn, tname->text(), chkVal->isChecked());
    });
    // A failed save keeps the group open with its text, so the operator can correct it and confirm
    // again.
    if (!saved) return;
    editGroup->hide();
    grid->refresh();
}

}  // namespace members
