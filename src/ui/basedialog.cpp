#include "ui/basedialog.h"

#include <QKeyEvent>
#include <QPushButton>

namespace ui {

BaseDialog::BaseDialog(QWidget *parent) : QDialog(parent) {}

QPushButton *BaseDialog::confirmButton() const { return findChild<QPushButton *>(QStringLiteral("btnOK")); }

void BaseDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        if (QPushButton *button = confirmButton(); button && button->isEnabled() && button->isVisible()) button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace ui
