/*
 * Keeps the registered status bar and the count of running actions that every BusyCursor shares.
 * showStatusNote posts a note that lasts 8000 ms.
 */
#include "ui/action.h"

#include "ui/statusnote.h"

#include <QGuiApplication>
#include <QPointer>
#include <QMainWindow>
#include <QStatusBar>

namespace ui {
namespace {

// A QPointer becomes null if the bar is destroyed, so the checks below skip a stale bar.
QPointer<QStatusBar> statusBar;
// Actions inside actions: the outermost one shows and clears the text.
int running = 0;

}  // namespace

void setActionStatusBar(QStatusBar *bar) { statusBar = bar; }

void showStatusNote(const QString &text, QWidget *parent)
{
    QStatusBar *bar = statusBar;
    // A parent inside a QMainWindow uses that window's direct-child status bar. Otherwise it uses
    // the registered one, and with neither nothing is shown.
    if (auto *window = parent ? qobject_cast<QMainWindow *>(parent->window()) : nullptr)
        if (auto *own = window->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly)) bar = own;
    if (bar) bar->showMessage(text, 8000);
}

QString actionStatusText() { return QStringLiteral("正在处理，请稍候……（其他前台正在保存时需稍等片刻）"); }

BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (running++ == 0 && statusBar) {
        statusBar->showMessage(actionStatusText());
        statusBar->repaint();
    }
}

BusyCursor::~BusyCursor()
{
    if (--running == 0 && statusBar) statusBar->clearMessage();
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace ui
