#include "ui/messages.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {
namespace {
MessageRecorder *recorder = nullptr;

QWidget *owner(QWidget *parent) { return parent ? parent : QApplication::activeWindow(); }
}  // namespace

MessageRecorder::MessageRecorder() { recorder = this; }
MessageRecorder::~MessageRecorder()
{
    if (recorder == this) recorder = nullptr;
}

void showInfo(const QString &text, QWidget *parent)
{
    if (recorder) {
        recorder->shown << text;
        return;
    }
    QMessageBox::information(owner(parent), QStringLiteral("系统提示"), text);
}

void showError(const QString &text, QWidget *parent)
{
    if (recorder) {
        recorder->shown << text;
        return;
    }
    QMessageBox::critical(owner(parent), QStringLiteral("系统提示"), text);
}

bool askYesNo(const QString &text, QWidget *parent)
{
    if (recorder) {
        recorder->asked << text;
        return recorder->answers.isEmpty() ? true : recorder->answers.takeFirst();
    }
    return QMessageBox::question(owner(parent), QStringLiteral("信息提醒"), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

}  // namespace ui
