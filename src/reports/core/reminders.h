#pragma once
#include "db/sql.h"

#include <QDate>
#include <QString>
#include <array>

// Reminders: the ones operators attach to a member by hand (cy_tx) and the
// ones computed from the members, the locker rentals and the birthdays.
// Which reminders are due on a day is decided here from the day given (the
// program's clock), never from the database engine's own date.
namespace reports {

// The kinds of a hand-made reminder (tx_fs).
enum class ReminderKind { Once = 1, Daily = 2, Weekly = 3, Monthly = 4 };

// "提醒一次", "每日提醒", "每周提醒", "每月提醒"; empty for another number.
QString reminderKindText(int kind);

// What the add and modify dialogs collect.
struct ReminderInput {
    QString note;                        // as typed
    int kind = 1;                        // tx_fs
    QDate date;                          // once
    std::array<bool, 7> weekdays{};      // weekly: Monday first
    int dayOfMonth = 1;                  // monthly: 1..31
};

// The stored time of a reminder (tx_sj): the date "yyyy-MM-dd", "程序启动时",
// "每周" + the weekday digits "1,5" (empty without a weekday), or
// "每月" + the two-digit day + "日".
QString reminderTimeText(const ReminderInput &input);

// The dialog's state read back from a stored reminder.
ReminderInput reminderFromStored(int kind, const QString &note, const QString &time);

// The refusal of both dialogs.
inline const QString noteRequired = QStringLiteral("提醒内容必须填写！");

// The member's card number and name ("hy_bh", "hy_name"); empty when unknown.
struct MemberName {
    QString hy_bh, hy_name;
};
MemberName reminderMember(const QString &hySn);

// Adds a reminder to the member; returns the refusal, empty when stored.
// The note is trimmed, cleaned (cleanInputLite) and cut to its 64
// characters.
QString addReminder(const QString &hySn, const ReminderInput &input, const QString &operatorName,
                    const QDate &today);
// Changes kind, note and time of a reminder; the rest stays.
QString modifyReminder(qint64 id, const ReminderInput &input);
void deleteReminder(qint64 id);

// A stored reminder: kind, note and time.
struct StoredReminder {
    bool found = false;
    int kind = 1;
    QString note, time;
};
StoredReminder loadReminder(qint64 id);

// The days ahead of the computed reminders (cs_hytx, cs_ygtx, cs_srtx).
struct ReminderDays {
    int expiry = 30;
    int locker = 5;
    int birthday = 5;
};
// The parameters' texts as days; a text that is not a number counts 0.
ReminderDays reminderDays(const QString &hytx, const QString &ygtx, const QString &srtx);

// The items of the reminder query, in the order of its list.
enum class ReminderQuery { All = 0, Expiry, Locker, Birthday, Once, Daily, Weekly, Monthly };

// The reminder query of "事件提醒管理": columns hy_sn, hy_bh, hy_name,
// hy_hjgw, txlx, dxnote, txsj, hk_name, ordered by hy_sn. Expiry: members
// (any status) whose expiry date lies from today to today + days; lockers:
// rentals not yet ended whose end lies in that window; birthdays: members
// whose birthday comes within the window, this year or next; the hand-made
// kinds: every reminder of the kind, whatever its date.
db::Statement reminderQuery(ReminderQuery which, const ReminderDays &days, const QDate &today);

// The four lists of "今日事件提醒".
// Members expiring: hy_sn, hy_bh, hy_name, hy_hjgw, hy_tele, hy_mobile,
// txsj, hk_name.
db::Statement expiringMembers(int days, const QDate &today);
// Rentals ending: hy_sn, hy_bh, hy_name, hy_hjgw, hy_tele, hy_mobile, yg_sn,
// yc_end, hk_name.
db::Statement endingLockers(int days, const QDate &today);
// Birthdays coming: hy_sn, hy_bh, hy_name, hy_hjgw, hy_tele, hy_mobile,
// txsj (the birthday's date this or next year), hk_name. A birthday of
// "02-29" falls on 28 February in a year without 29 February; an empty or
// malformed birthday never matches.
db::Statement comingBirthdays(int days, const QDate &today);
// Hand-made reminders due on the day: hy_sn, hy_bh, hy_name, hy_hjgw,
// hy_tele, hy_mobile, txlx, txsj, tx_note, hk_name.
db::Statement dueReminders(const QDate &day);

// The reminders of one member (the reminder list of "提醒设置"): id, tx_fs,
// txfs, tx_sj, tx_note, newest first.
db::Statement memberReminders(const QString &hySn);

// Whether "今日事件提醒" opens after a login (cs_txck read from the database).
bool todayWindowWanted();
// Stores the tick box "程序启动时弹出本窗口" (cs_txck).
void setTodayWindowWanted(bool on);

}  // namespace reports
