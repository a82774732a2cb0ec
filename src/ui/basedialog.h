#pragma once
#include <QDialog>

class QPushButton;

namespace ui {

// The base of every screen: F5 runs the confirming button (the child named
// "btnOK"), Esc closes. Screens are created on first use and kept.
class BaseDialog : public QDialog {
    Q_OBJECT
public:
    explicit BaseDialog(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The button F5 clicks; by default the child named "btnOK".
    virtual QPushButton *confirmButton() const;
};

}  // namespace ui
