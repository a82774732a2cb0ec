/*
 * Gives every dialog an F5 key that clicks its confirming button, and builds the named buttons and
 * right-aligned button rows the dialogs use.
 */
#include "ui/basedialog.h"

#include "ui/screenfit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

BaseDialog::BaseDialog(QWidget *parent) : QDialog(parent) { fitWindowsOnScreen(); }

QPushButton *BaseDialog::confirmButton() const { return findChild<QPushButton *>(QStringLiteral("btnOK")); }

void BaseDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        // The button is clicked only when it is enabled and visible. F5 is accepted either way, so
        // it never reaches the parent.
        if (QPushButton *button = confirmButton(); button && button->isEnabled() && button->isVisible()) button->click();
        event->accept();
        return;
    }
    // Other keys take QDialog's handling, where Esc rejects the dialog.
    QDialog::keyPressEvent(event);
}

QPushButton *button(const QString &caption, const QString &objectName, QWidget *parent, bool autoDefault)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(autoDefault);
    return b;
}

QHBoxLayout *buttonRow(std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout;
    // The leading stretch pushes every button to the right edge.
    row->addStretch(1);
    for (QWidget *b : buttons) row->addWidget(b);
    return row;
}

}  // namespace ui
