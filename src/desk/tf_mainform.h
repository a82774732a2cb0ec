#pragma once
#include <QMainWindow>

class QLabel;
class QMenu;
class QTimer;
class QToolButton;

namespace app {
class TF_Login;
}

namespace desk {

// The main window: the console from which every screen opens. This part
// holds its life: login at start, first activation, status bar and clock,
// shift change and closing.
class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(QWidget *parent = nullptr);

    // Applies the stored skin and runs the start-up login. False when the
    // login was closed without success: the program ends.
    bool start();
    // After the start-up login: parameters, status refresh, caption; makes
    // the window visible. Runs once.
    void firstActivation();
    // "开始交班(&Z)": another operator logs in without ending the program.
    void btnJbglClick();

    // Reads the company short name and sets the caption.
    void updateCaption();
    // Shows the current operator in the status bar.
    void updateOperatorPane();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildStatusBar();
    void buildTopButtons();
    void tickClock();
    app::TF_Login *loginDialog();

    QLabel *RzStatusPane_Rj;
    QLabel *RzStatusPane_Admin;
    QLabel *RzStatusPane_Clock;
    QLabel *RzStatusPane_Btns;
    QLabel *RzStatusPane_Help;
    QToolButton *btn_Hbgl;
    QToolButton *btn_Tcxt;
    QMenu *shiftMenu;
    QTimer *clockTimer;
    app::TF_Login *login = nullptr;
    bool activated = false;
    bool closingConfirmed = false;
};

}  // namespace desk
