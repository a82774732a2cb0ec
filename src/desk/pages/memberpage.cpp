/*
 * Provides the frame every member page shares: a content column above a button row that ends in a
 * stretch, plus the key helper giveKey. Menu-table buttons are inserted at the front using a
 * running count, and a page's own buttons go just before the stretch. Entry buttons therefore stay
 * first whatever order the two kinds are added in. showRows reads hySn_, so a page sets it before
 * calling.
 */
#include "desk/pages/memberpage.h"

#include "ui/listgrid.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace desk {

QShortcut *giveKey(QAbstractButton *button, int key)
{
    auto *shortcut = new QShortcut(QKeySequence(key), button);
    // WindowShortcut limits the key to the console's window. Turning off auto repeat makes a held
    // key click only once.
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    return shortcut;
}

MemberPage::MemberPage(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    content_ = new QVBoxLayout;
    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    layout->addLayout(content_, 1);
    layout->addLayout(buttons_);
}

// The base version changes nothing. Pages with buttons guarded by rights override it.
void MemberPage::applyRights(const ConsoleRights &) {}

void MemberPage::addEntryButton(QPushButton *button)
{
    button->setParent(this);
    // entryButtons_ counts the entry buttons already placed. The first goes to index 0 and the
    // next to index 1, both ahead of any button the page adds itself.
    buttons_->insertWidget(entryButtons_++, button);
}

ui::ListGrid *MemberPage::makeGrid(const char *name)
{
    auto *grid = new ui::ListGrid(this);
    grid->setObjectName(QString::fromLatin1(name));
    return grid;
}

QPushButton *MemberPage::addButton(const QString &caption, const char *name)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // count() - 1 is the index of the stretch. With two buttons and the stretch, count() is 3 and
    // the new button goes to index 2.
    buttons_->insertWidget(buttons_->count() - 1, button);  // before the stretch
    return button;
}

void MemberPage::showRows(ui::ListGrid *grid, const db::Statement &query)
{
    if (hySn_.isEmpty()) grid->clear();
    else grid->setQuery(query.sql, query.binds);
}

}  // namespace desk
