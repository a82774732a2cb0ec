#pragma once
#include <QDialog>
#include <initializer_list>

class QHBoxLayout;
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

// The widget with its object name, the name by which tests and the keys find it.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A dialog button with its caption and object name. Without autoDefault,
// Enter stays with the edit boxes instead of pressing the button.
QPushButton *button(const QString &caption, const QString &objectName, QWidget *parent = nullptr,
                    bool autoDefault = true);
// Buttons side by side at the right edge, in the order given.
QHBoxLayout *buttonRow(std::initializer_list<QWidget *> buttons);

}  // namespace ui
