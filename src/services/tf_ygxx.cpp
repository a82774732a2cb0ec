/*
 * Lists every locker in a multi-select grid and routes add, modify, delete and export from it. The
 * add and modify dialogs are created on first use and reused, each filled by its prepare before
 * exec. An Accepted result triggers reload, which re-runs lockerListStatement into the grid. The
 * grid's modify request takes the same path as the modify button.
 */
#include "services/tf_ygxx.h"

#include "services/core/lockers.h"
#include "services/tf_ygxx_add.h"
#include "services/tf_ygxx_modi.h"
#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/listgrid.h"
#include "ui/messages.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace services {

TF_Ygxx::TF_Ygxx(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Ygxx"));
    setWindowTitle(QStringLiteral("衣柜设置"));
    btn_Add = ui::button(QStringLiteral("增加"), QStringLiteral("btn_Add"), this, false);
    btn_Modi = ui::button(QStringLiteral("修改"), QStringLiteral("btn_Modi"), this, false);
    btn_Dele = ui::button(QStringLiteral("删除"), QStringLiteral("btn_Dele"), this, false);
    btn_Export = ui::button(QStringLiteral("导出"), QStringLiteral("btn_Export"), this, false);
    btn_Exit = ui::button(QStringLiteral("退出"), QStringLiteral("btn_Exit"), this, false);
    cxGrid = ui::named(new ui::ListGrid(this), "cxGrid");
    cxGrid->setColumns({{QStringLiteral("yg_sn"), QStringLiteral("衣柜编号"), ui::ColumnKind::Text, 90},
                        {QStringLiteral("yg_name"), QStringLiteral("衣柜名称"), ui::ColumnKind::Text, 130},
                        {QStringLiteral("yg_yj"), QStringLiteral("衣柜押金"), ui::ColumnKind::Money, 90},
                        {QStringLiteral("ygzt"), QStringLiteral("状态"), ui::ColumnKind::Text, 60},
                        {QStringLiteral("yg_note"), QStringLiteral("备注"), ui::ColumnKind::Text, 200}});
    // Extended selection lets delete act on several rows at once.
    cxGrid->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btn_Add, btn_Modi, btn_Dele, btn_Export, btn_Exit}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(cxGrid, 1);
    resize(680, 480);
    connect(btn_Add, &QPushButton::clicked, this, &TF_Ygxx::btnAddClick);
    connect(btn_Modi, &QPushButton::clicked, this, &TF_Ygxx::btnModiClick);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Ygxx::btnDeleClick);
    connect(btn_Export, &QPushButton::clicked, this, &TF_Ygxx::btnExportClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxGrid, &ui::ListGrid::modifyRequested, this, [this](int) { btnModiClick(); });
}

// Created once with this dialog as parent and reused on every add.
TF_Ygxx_Add *TF_Ygxx::addDialog()
{
    if (!add_) add_ = new TF_Ygxx_Add(this);
    return add_;
}

TF_Ygxx_Modi *TF_Ygxx::modifyDialog()
{
    if (!modi_) modi_ = new TF_Ygxx_Modi(this);
    return modi_;
}

// Reloads on each showing, so the list is current when the dialog opens.
void TF_Ygxx::prepare() { reload(); }

void TF_Ygxx::reload()
{
    const db::Statement q = lockerListStatement();
    ui::runAction(this, [&] { cxGrid->setQuery(q.sql, q.binds); });
}

void TF_Ygxx::btnAddClick()
{
    addDialog()->prepare();
    if (addDialog()->exec() == QDialog::Accepted) reload();
}

// Does nothing when there is no current row. The state comes from the numeric yg_zt column, not
// the shown ygzt text, and the deposit is read through Money::fromDb.
void TF_Ygxx::btnModiClick()
{
    if (cxGrid->currentRow() < 0) return;
    LockerEdit locker;
    locker.id = cxGrid->currentValue(QStringLiteral("id")).toInt();
    locker.sn = cxGrid->currentValue(QStringLiteral("yg_sn")).toString();
    locker.name = cxGrid->currentValue(QStringLiteral("yg_name")).toString();
    locker.deposit = db::Money::fromDb(cxGrid->currentValue(QStringLiteral("yg_yj")));
    locker.state = cxGrid->currentValue(QStringLiteral("yg_zt")).toInt();
    locker.note = cxGrid->currentValue(QStringLiteral("yg_note")).toString();
    modifyDialog()->prepare(locker);
    if (modifyDialog()->exec() == QDialog::Accepted) reload();
}

// With rows selected, every selected id goes to deleteLockers. With none, only the current row's
// id does. The list is reloaded after the action whatever its outcome.
void TF_Ygxx::btnDeleClick()
{
    if (cxGrid->currentRow() < 0) return;
    if (!ui::askYesNo(lockermsg::askDelete(), this)) return;
    QList<int> ids;
    for (const QModelIndex &index : cxGrid->view()->selectionModel()->selectedRows())
        ids << cxGrid->value(index.row(), QStringLiteral("id")).toInt();
    if (ids.isEmpty()) ids << cxGrid->currentValue(QStringLiteral("id")).toInt();
    ui::runAction(this, [&] { return deleteLockers(ids); });
    reload();
}

void TF_Ygxx::btnExportClick() { ui::exportGrid(cxGrid, this); }

}  // namespace services
