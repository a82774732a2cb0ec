#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace admin {

// The screen lock: a borderless window over the program that only the
// logged-in operator's password closes. Esc and the window manager's close
// leave it locked.
class TF_Xtsd : public QDialog {
    Q_OBJECT
public:
    explicit TF_Xtsd(QWidget *parent = nullptr);
    // "解    锁(F5)": closes the lock when the password is right, else says so
    // and empties the box.
    void btnOKClick();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *lAdmin;
    QLineEdit *tpwd;
    QPushButton *btnOK;
    bool unlocked = false;
};

}  // namespace admin
