#pragma once
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

// Drives the next modal dialog that opens: once it is shown, `drive` gets it
// (and is expected to close it). Lets a test click a button that runs
// exec() on another dialog.
inline void onNextModal(std::function<void(QDialog *)> drive)
{
    QWidget *before = QApplication::activeModalWidget();
    auto *timer = new QTimer;
    timer->setInterval(5);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, before, drive, ticks] {
        if (++*ticks > 400) {  // none opened within two seconds
            timer->stop();
            timer->deleteLater();
            return;
        }
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog == before) return;
        timer->stop();
        timer->deleteLater();
        drive(dialog);
        if (dialog->isVisible()) dialog->reject();
    });
    timer->start();
}

template <typename T>
T *child(QObject *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}
