#pragma once

class QMainWindow;

namespace app {

// For a club on a database server: every few seconds the connection is
// tried (a lost one is opened again by itself) and the window's status bar
// tells the state: "与数据库服务器的连接已断开，正在重新连接……" while it is
// lost, then that it is back. Nothing for a club in a file.
void watchServerConnection(QMainWindow *window);

}  // namespace app
