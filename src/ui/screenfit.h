#pragma once

class QWidget;

// Windows that fit the screen they open on: a window is never larger than
// the screen's free area (less a title bar and frame a window manager adds);
// when its controls need more, they move into a scroll area inside it. A
// dialog opens centred on the window that opened it, wholly on the screen.
namespace ui {

// Fits `window` now; `anchor` is the window it opens over (none: the screen).
void fitOnScreen(QWidget *window, const QWidget *anchor);

// From now on every dialog and main window of the program is fitted each
// time it is shown. Installed by the first screen; more calls do nothing.
void fitWindowsOnScreen();

}  // namespace ui
