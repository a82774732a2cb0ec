#pragma once
#include "db/changes.h"

#include <QWidget>

#include <functional>
#include <initializer_list>

namespace ui {

// Keeps a screen's shown rows up to date with what this and other programs
// record: when an action of one of the families commits, `refresh` runs on
// the screen's thread, at most once a second however many changes arrive
// (an import of thousands of members refreshes a list a few times), and
// only while the screen is shown and no other window is modal over it: a
// dialog open over the screen (one that may be editing the same member)
// keeps the screen as it is until the dialog closes; then the screen
// catches up once. `refresh` reads again only what is on screen (a list
// grid's refresh keeps its current row and position).
//
// While any following screen is shown, the watcher looks for other
// programs' commits (ChangeWatcher).
void followChanges(QWidget *screen, std::initializer_list<db::Family> families, std::function<void()> refresh);

class ListGrid;
// Reads again the rows of the lists that are shown and hold a query,
// keeping each one's current row and position; a list not shown is left
// until the operator comes back to it. An engine error leaves the list as
// it was: the operator's next action reports it.
void refreshShownGrids(std::initializer_list<ListGrid *> grids);

// Starts watching the main thread's connection for other programs' commits
// (again after it was opened anew); the programs call it once the club is
// open.
void watchOtherPrograms();

// The least time between two refreshes of one screen.
inline constexpr int RefreshSpacingMs = 1000;

}  // namespace ui
