#pragma once
#include "admin/core/rights.h"

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

class QWidget;

// The buttons through which the main window opens the other screens, as one
// table. A screen is wired by adding a row to menuEntries().
namespace desk {

// Where a button stands.
enum class Place {
    TopBar,       // top buttons: no right is tested
    MemberPanel,  // beside the member panel's own buttons
    Page1, Page2, Page3, Page4, Page5, Page6, Page7,  // button rows of the console's pages
    Menu2, Menu3, Menu4, Menu5,                       // the four menu panels
};

struct MenuEntry {
    Place place = Place::Menu2;
    QString caption;
    QString objectName;
    // The right. Menu panels and the top bar test it on every click and
    // refuse with its refusal text; the member panel and pages enable the
    // button by it each time the console is cleared. None: no right needed.
    std::optional<admin::Right> right;
    // Opens the screen modally. Buttons of the member panel and the pages
    // need a member shown (desk::console() holds it); when the screen
    // closes, the console reads the member and the page's lists again.
    std::function<void(QWidget *parent)> open;
    bool needsMember = false;
    // The key that clicks a console button (Qt::Key_F5 for "增加消费(F5)");
    // 0 for none.
    int key = 0;
};

// Every entry, in the order the buttons stand on their panel.
QVector<MenuEntry> menuEntries();

// The refusal message of a menu button: "您没有权限进行" + the right's caption.
QString refusalMessage(const MenuEntry &entry);

// Runs a menu panel or top bar button: tests the right (refusal shown in a
// message box) and opens the screen. True when the screen was opened.
bool runMenuEntry(const MenuEntry &entry, QWidget *parent);

}  // namespace desk
