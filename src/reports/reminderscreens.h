#pragma once
#include <QString>

class QWidget;

// The reminder screens and the notepad as the console opens them; each is
// created on first use and kept for the rest of the run.
namespace reports {

// "事件提醒管理".
void openReminders(QWidget *parent);
// "添加提醒" for the member; true when a reminder was stored.
bool openReminderAdd(QWidget *parent, const QString &hySn);
// "修改提醒" of the member's reminder; true when it was changed.
bool openReminderModify(QWidget *parent, const QString &hySn, qint64 id);
// "今日事件提醒".
void openTodayReminders(QWidget *parent);
// After a start-up login or a shift change: "今日事件提醒" when cs_txck is
// on in the database.
void remindAfterLogin(QWidget *parent);
// "便签记录".
void openNotes(QWidget *parent);

}  // namespace reports
