#pragma once
#include "db/database.h"
#include "db/sql.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Message and question boxes of both programs: refusals and information in a
// box titled "系统提示", questions Yes/No in a box titled "信息提醒".
namespace ui {

void showInfo(const QString &text, QWidget *parent = nullptr);
bool askYesNo(const QString &text, QWidget *parent = nullptr);
// A question with Yes, No and Cancel ("信息提醒"); closing the box cancels.
enum class Answer { Yes, No, Cancel };
Answer askYesNoCancel(const QString &text, QWidget *parent = nullptr);
// An error: the text in a box titled "系统提示", then the action stops.
void showError(const QString &text, QWidget *parent = nullptr);
// A database error: a sentence telling the operator what kind of fault it
// is (errorText), then the action stops.
void showError(const db::DbError &error, QWidget *parent = nullptr);
// The operator's sentence for a kind of database fault.
QString errorSentence(db::DbError::Kind kind);
// The sentence, then on its own line the engine's message.
QString errorText(const db::DbError &error);
// Why the program cannot start on the database file at path: the file, what
// is wrong with it, and that the program ends.
QString openFailureText(const QString &path, const db::OpenResult &result);

// Tests replace the boxes: every text shown is recorded, questions are
// answered from the script (Yes when it runs out).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    QStringList shown;      // infos and errors, in order
    QStringList asked;      // questions, in order
    QList<bool> answers;    // answers to give, first first
    QList<Answer> threeWayAnswers;  // answers to Yes/No/Cancel questions (else from answers)
    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }
    void clear() { shown.clear(); asked.clear(); }
};

}  // namespace ui
