/*
 * Builds the common body of the admin list screens: a button row above a grid whose clicks go to
 * the pure virtual handlers each subclass supplies. Subclasses fill the grid through reopen and
 * read the current row through selected.
 */
#include "admin/listscreen.h"

#include "ui/action.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

ListScreen::ListScreen(QWidget *parent) : ui::BaseDialog(parent)
{
    setModal(true);
    resize(640, 420);
    cxGrid = new ui::ListGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));

    btnAdd = new QPushButton(QStringLiteral("增加"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnModi = new QPushButton(QStringLiteral("修改"), this);
    btnModi->setObjectName(QStringLiteral("btnModi"));
    btnDel = new QPushButton(QStringLiteral("删除"), this);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnAdd, btnModi, btnDel, btnExit}) {
        // With auto-default off, Enter in the dialog does not press the first button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(cxGrid, 1);

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnModi, &QPushButton::clicked, this, [this] { btnModiClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on the grid takes the same path as the modify button.
    connect(cxGrid, &ui::ListGrid::modifyRequested, this, [this] { btnModiClick(); });
}

void ListScreen::reopen(const db::Statement &list)
{
    // When runAction reports failure, the grid is cleared so rows of an earlier query do not stay
    // on screen.
    if (!ui::runAction(this, [&] { cxGrid->setQuery(list.sql, list.binds); })) cxGrid->clear();
}

QVariant ListScreen::selected(const QString &field) const
{
    // Guards the empty list, where there is no current row to read.
    if (!hasSelection()) return QVariant();
    return cxGrid->currentValue(field);
}

}  // namespace admin
