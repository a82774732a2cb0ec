#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Message and question boxes of both programs: refusals and information in a
// box titled "系统提示", questions Yes/No in a box titled "信息提醒".
namespace ui {

void showInfo(const QString &text, QWidget *parent = nullptr);
bool askYesNo(const QString &text, QWidget *parent = nullptr);
// A database error: the engine's message, then the action stops.
void showError(const QString &text, QWidget *parent = nullptr);

// Tests replace the boxes: every text shown is recorded, questions are
// answered from the script (Yes when it runs out).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    QStringList shown;      // infos and errors, in order
    QStringList asked;      // questions, in order
    QList<bool> answers;    // answers to give, first first
    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }
    void clear() { shown.clear(); asked.clear(); }
};

}  // namespace ui
