#include "ui/action.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStatusBar>

namespace ui {
namespace {

QPointer<QStatusBar> statusBar;
// Actions inside actions: the outermost one shows and clears the text.
int running = 0;

}  // namespace

void setActionStatusBar(QStatusBar *bar) { statusBar = bar; }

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
