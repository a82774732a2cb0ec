/*
 * Puts up the operator's message and question boxes or, while a MessageRecorder exists, records
 * the texts and answers questions from its scripted lists instead. The recorder is one file-level
 * pointer, set by the newest recorder's constructor and cleared only by that same recorder's
 * destructor. Database errors become one operator sentence per error kind, followed by the
 * engine's message on its own line. Open failures add the file or server location and state that
 * the program ends.
 */
#include "ui/messages.h"

#include "db/engine.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

namespace ui {
namespace {
// The most recently constructed recorder; while it is null, real boxes are shown.
MessageRecorder *recorder = nullptr;

// A null parent falls back to the active window, which may itself be null.
QWidget *owner(QWidget *parent) { return parent ? parent : QApplication::activeWindow(); }
}  // namespace

MessageRecorder::MessageRecorder() { recorder = this; }
MessageRecorder::~MessageRecorder()
{
    // Guarded so that destroying an older recorder does not unregister a newer one.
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

void showError(const db::DbError &error, QWidget *parent) { showError(errorText(error), parent); }

QString errorSentence(db::DbError::Kind kind)
{
    using Kind = db::DbError::Kind;
    switch (kind) {
    case Kind::Busy:
        return QStringLiteral("数据库正被其他前台使用，等待超时，本次操作没有完成。请稍后再试。");
    case Kind::DiskFull:
        return QStringLiteral("磁盘已满或读写出错，本次操作没有完成。请腾出磁盘空间或检查磁盘后再试。");
    case Kind::ReadOnly:
        return QStringLiteral("数据库文件是只读的，或没有写入该文件的权限，本次操作没有完成。");
    case Kind::NotADatabase:
        return QStringLiteral("该文件不是本系统可以打开的数据库文件。");
    case Kind::Damaged:
        return QStringLiteral("数据库文件已损坏，请用备份恢复数据库。");
    case Kind::MissingTable:
        return QStringLiteral("数据库中缺少本系统的数据表，该文件可能不是本系统的数据库。");
    case Kind::Disconnected:
        return QStringLiteral("与数据库服务器的连接已断开，正在重新连接……");
    case Kind::Other:
        break;
    }
    // Kind::Other, and any value the switch does not list, get the general sentence.
    return QStringLiteral("数据库操作出错，本次操作没有完成。");
}

QString errorText(const db::DbError &error)
{
    const QString detail = error.message();
    const QString sentence = errorSentence(error.kind());
    // An empty engine message leaves the sentence alone, with no trailing newline.
    return detail.isEmpty() ? sentence : sentence + QLatin1Char('\n') + detail;
}

QString openFailureText(const QString &path, const db::OpenResult &result)
{
    // A server is named by its address without the password.
    if (db::isServerAddress(path))
        return QStringLiteral("无法使用数据库服务器：%1\n").arg(db::shownLocation(path))
               + errorText(db::DbError(result.error, result.kind)) + QStringLiteral("\n程序将退出，数据库未做任何改动。");
    // A file path is shown with the platform's native separators.
    return QStringLiteral("无法使用数据库文件：%1\n").arg(QDir::toNativeSeparators(path))
           + errorText(db::DbError(result.error, result.kind)) + QStringLiteral("\n程序将退出，该文件未做任何改动。");
}

bool askYesNo(const QString &text, QWidget *parent)
{
    if (recorder) {
        recorder->asked << text;
        // An exhausted script answers Yes.
        return recorder->answers.isEmpty() ? true : recorder->answers.takeFirst();
    }
    // No is the default button, so pressing Enter without choosing answers No.
    return QMessageBox::question(owner(parent), QStringLiteral("信息提醒"), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

Answer askYesNoCancel(const QString &text, QWidget *parent)
{
    if (recorder) {
        recorder->asked << text;
        // The three-way script is used first, then the yes/no script mapped to Yes or No, then
        // Yes.
        if (!recorder->threeWayAnswers.isEmpty()) return recorder->threeWayAnswers.takeFirst();
        if (!recorder->answers.isEmpty()) return recorder->answers.takeFirst() ? Answer::Yes : Answer::No;
        return Answer::Yes;
    }
    const auto button = QMessageBox::question(owner(parent), QStringLiteral("信息提醒"), text,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Cancel);
    if (button == QMessageBox::Yes) return Answer::Yes;
    if (button == QMessageBox::No) return Answer::No;
    // Any result other than Yes or No, including closing the box, counts as Cancel.
    return Answer::Cancel;
}

}  // namespace ui
