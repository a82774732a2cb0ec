#pragma once
#include "db/sql.h"

#include <QString>
#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QPushButton;
class QShortcut;
class QVBoxLayout;

namespace ui {
class ListGrid;
}

namespace desk {

struct ConsoleRights;

// Gives a console button its key (F8 "健身登记(F8)", F5, F4): the key clicks
// the button while it is visible and enabled and the console's window is
// the active one, so never while a dialog is open over the console.
QShortcut *giveKey(QAbstractButton *button, int key);

// One page of the console's member pages: the lists of the member shown and
// a row of buttons under them, the screens of the menu table first, then the
// page's own.
class MemberPage : public QWidget {
    Q_OBJECT
public:
    // The page with its object name (cxTab1 .. cxTab7).
    explicit MemberPage(const QString &name, QWidget *parent = nullptr);

    // Enables the page's own buttons by the role's rights.
    virtual void applyRights(const ConsoleRights &rights);
    // Places a button of the menu table before the page's own buttons.
    void addEntryButton(QPushButton *button);
    // The member whose rows the page lists; empty for none.
    QString member() const { return hySn_; }

signals:
    // The page changed the member shown (a check-in, a redemption or leave
    // deleted): the console reads the member again.
    void memberChanged();

protected:
    // The page's lists and filters, above the button row.
    QVBoxLayout *content() const { return content_; }
    ui::ListGrid *makeGrid(const char *name);
    // A button of the page's own, at the end of the button row.
    QPushButton *addButton(const QString &caption, const char *name);
    // Shows the member's rows in the grid, or empties it without a member.
    // Throws db::DbError.
    void showRows(ui::ListGrid *grid, const db::Statement &query);

    QString hySn_;

private:
    QVBoxLayout *content_;
    QHBoxLayout *buttons_;
    int entryButtons_ = 0;
};

}  // namespace desk
