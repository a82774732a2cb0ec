/*
 * Watches the database connection only when the engine is Postgres, using a timer owned by the
 * main window. On each tick it reopens a connection already marked lost, and otherwise probes it
 * with a trivial query. It then writes the resulting state to the status bar.
 */
#include "app/connectionwatch.h"

#include "db/engine.h"
#include "db/sql.h"

#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

#include <memory>

namespace app {

namespace {
constexpr int kTryEveryMs = 3000;
}

void watchServerConnection(QMainWindow *window)
{
    if (db::currentEngine() != db::Engine::Postgres) return;
    auto *timer = new QTimer(window);
    timer->setObjectName(QStringLiteral("serverConnectionWatch"));
    // The lambda and the timer share one wasLost, so the reconnected message shows once, on the
    // first good tick after a lost one.
    auto wasLost = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, window, [window, wasLost] {
        // An action's transaction is its own; the next tick tries.
        if (db::inWriteTransaction()) return;
        QSqlDatabase connection = db::connection();
        const QString name = connection.connectionName();
        if (db::connectionLost(name)) db::reopenIfLost(connection, true);
        if (!db::connectionLost(name)) {
            try {
                db::scalar(QStringLiteral("select 1"));
            } catch (const db::DbError &) {
                // Marked lost when the server is gone; shown below.
            }
        }
        const bool lost = db::connectionLost(name);
        if (lost) window->statusBar()->showMessage(QStringLiteral("与数据库服务器的连接已断开，正在重新连接……"));
        else if (*wasLost) window->statusBar()->showMessage(QStringLiteral("已重新连接到数据库服务器。"), 10000);
        *wasLost = lost;
    });
    timer->start(kTryEveryMs);
}

}  // namespace app
