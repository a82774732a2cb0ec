/*
 * A dialog for keeping the list of coaching items, each with a number, a name and a unit price.
 * The grid lists the items, and one input group serves both adding and changing. btnAddClick and
 * btnModiClick fill that group and set modifying_. btnOKClick reads modifying_ to choose between
 * addItem and modifyItem, then hides the group and reloads the grid once the save succeeds.
 * Deleting goes through three gates in turn: itemDeleteRefusal, a yes/no question, and deleteItem.
 * Every database call runs inside ui::runAction, and its result decides whether the next step
 * runs.
 */
#include "services/tf_sjxm.h"

#include "services/core/coaching.h"
#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/inputrules.h"
#include "ui/listgrid.h"
#include "ui/messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace services {

using db::Money;

TF_Sjxm::TF_Sjxm(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Sjxm"));
    setWindowTitle(QStringLiteral("私教项目管理"));
    setModal(true);

    auto *btn_Add = ui::button(QStringLiteral("增加"), QStringLiteral("btn_Add"), this, false);
    auto *btn_Modi = ui::button(QStringLiteral("修改"), QStringLiteral("btn_Modi"), this, false);
    auto *btn_Dele = ui::button(QStringLiteral("删除"), QStringLiteral("btn_Dele"), this, false);
    auto *btn_Exit = ui::button(QStringLiteral("退出"), QStringLiteral("btn_Exit"), this, false);
    auto *btn_Export = ui::button(QStringLiteral("导出"), QStringLiteral("btn_Export"), this, false);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btn_Add, btn_Modi, btn_Dele, btn_Exit, btn_Export}) buttons->addWidget(b);
    buttons->addStretch();

    // The column keys sx_sn, sx_name and sx_dj are also the names btnModiClick and btnDeleClick
    // pass to currentValue. Renaming a key here means changing it there too.
    cxGrid = ui::named(new ui::ListGrid(this), "cxGrid");
    using K = ui::ColumnKind;
    cxGrid->setColumns({{QStringLiteral("sx_sn"), QStringLiteral("项目编号"), K::Text, 90},
                        {QStringLiteral("sx_name"), QStringLiteral("项目名称"), K::Text, 180},
                        {QStringLiteral("sx_dj"), QStringLiteral("项目单价"), K::Money, 100}});

    RzGroupBox_Add = ui::named(new QGroupBox(this), "RzGroupBox_Add");
    tname = ui::named(new QLineEdit(RzGroupBox_Add), "tname");
    tname->setMaxLength(32);
    tdj = ui::named(new QLineEdit(RzGroupBox_Add), "tdj");
    // btnOKClick reads this box back through ui::typedAmount, not as plain text.
    ui::moneyInput(tdj, 6);
    // btnAddClick and btnModiClick rewrite this caption every time they open the group, so this
    // text only matters before the first open.
    btnOK = ui::button(QStringLiteral("确认添加(F5)"), QStringLiteral("btnOK"), RzGroupBox_Add, false);
    auto *inputRow = new QHBoxLayout(RzGroupBox_Add);
    inputRow->addWidget(new QLabel(QStringLiteral("项目名称："), RzGroupBox_Add));
    inputRow->addWidget(tname, 2);
    inputRow->addWidget(new QLabel(QStringLiteral("项目单价："), RzGroupBox_Add));
    inputRow->addWidget(tdj, 1);
    inputRow->addWidget(btnOK);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(cxGrid, 1);
    layout->addWidget(RzGroupBox_Add);
    resize(520, 420);

    connect(btn_Add, &QPushButton::clicked, this, &TF_Sjxm::btnAddClick);
    connect(btn_Modi, &QPushButton::clicked, this, &TF_Sjxm::btnModiClick);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Sjxm::btnDeleClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn_Export, &QPushButton::clicked, this, &TF_Sjxm::btnExportClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Sjxm::btnOKClick);
    // A modify request from the grid opens the same edit group as the Modify button. The row index
    // is ignored because btnModiClick reads the grid's current row.
    connect(cxGrid, &ui::ListGrid::modifyRequested, this, [this](int) { btnModiClick(); });
}

// btnOK is returned only while the input group is shown. While only the list is visible there is
// no confirm target.
QPushButton *TF_Sjxm::confirmButton() const { return RzGroupBox_Add->isVisible() ? btnOK : nullptr; }

// Resets to the list-only state. modifying_ is left alone because btnAddClick and btnModiClick set
// it each time before the group reappears.
void TF_Sjxm::prepare()
{
    RzGroupBox_Add->hide();
    tname->clear();
    tdj->clear();
    reload();
}

void TF_Sjxm::reload()
{
    const db::Statement q = itemListQuery();
    // Only the query runs inside runAction. Building the statement happens before it.
    ui::runAction(this, [&] { cxGrid->setQuery(q.sql, q.binds); });
}

void TF_Sjxm::btnAddClick()
{
    // An empty modifying_ is the signal btnOKClick uses to add rather than modify.
    modifying_.clear();
    RzGroupBox_Add->setTitle(QStringLiteral("添加项目"));
    btnOK->setText(QStringLiteral("确认添加(F5)"));
    tname->clear();
    tdj->setText(QStringLiteral("0"));
    RzGroupBox_Add->show();
    tname->setFocus();
}

void TF_Sjxm::btnModiClick()
{
    // With no rows there is nothing to edit, so the group and modifying_ keep whatever state they
    // had.
    if (cxGrid->rowCount() == 0) return;
    modifying_ = cxGrid->currentValue(QStringLiteral("sx_sn")).toString();
    RzGroupBox_Add->setTitle(QStringLiteral("修改项目"));
    btnOK->setText(QStringLiteral("确认修改(F5)"));
    tname->setText(cxGrid->currentValue(QStringLiteral("sx_name")).toString());
    // The stored value goes through Money::fromDb and back out with toPlain, so the box shows the
    // price in the plain form it accepts for input.
    tdj->setText(Money::fromDb(cxGrid->currentValue(QStringLiteral("sx_dj"))).toPlain());
    RzGroupBox_Add->show();
    tname->setFocus();
}

void TF_Sjxm::btnOKClick()
{
    const QString name = tname->text();
    const Money price = ui::typedAmount(tdj);
    // When saved is false, the group stays open with the user's name and price still typed in, so
    // they can be corrected and confirmed again.
    const bool saved = ui::runAction(this, [&] {
        return modifying_.isEmpty() ? addItem(name, price) : modifyItem(modifying_, name, price);
    });
    if (!saved) return;
    RzGroupBox_Add->hide();
    reload();
}

void TF_Sjxm::btnDeleClick()
{
    if (cxGrid->rowCount() == 0) return;
    const QString sxSn = cxGrid->currentValue(QStringLiteral("sx_sn")).toString();
    // The && chain short-circuits. The question is asked only when the first runAction returns
    // true, and deleteItem runs only after the user answers yes.
    const bool deleted = ui::runAction(this, [&] { return itemDeleteRefusal(sxSn); })
                         && ui::askYesNo(msg::askDeleteItem(), this)
                         && ui::runAction(this, [&] { return deleteItem(sxSn); });
    if (deleted) reload();
}

void TF_Sjxm::btnExportClick()
{
    // An empty grid is not exported.
    if (cxGrid->rowCount() == 0) return;
    ui::exportGrid(cxGrid, this);
}

}  // namespace services
