/*
 * Builds the SQL behind the reminder screens and stores the reminders operators write by hand. The
 * computed reminders (expiry, locker end, birthday) come from source builders that join the member
 * "a" to its card type "b" and filter a date window counted from the caller's today. Hand-made
 * reminders come from cy_tx "c". Each caller passes its own column list, so one window serves both
 * the reminder query and the lists of "今日事件提醒". reminderQuery either picks one source or joins all
 * four with union all and sorts the whole by member. Adds, changes and deletes each run one
 * statement inside a db::Transaction that is committed after it.
 */
#include "reports/core/reminders.h"

#include "db/routines.h"

#include <QMap>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace reports {
namespace {

// The stored time of a daily reminder; dueReminders matches daily reminders by tx_fs alone, so
// this text is shown but never compared.
const QString dailyTime = QStringLiteral("程序启动时");

// The longest window a days-ahead parameter opens: a whole year covers
// every day there is.
constexpr int longestWindow = 366;

// Days are clamped, never rejected: -3 becomes 0 (today only) and 400 becomes 366.
int window(int days) { return std::clamp(days, 0, longestWindow); }

// The windows compare these texts with >= and <=, which orders them as dates only because the form
// is zero-padded year-month-day.
QString dayText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The columns every reminder kind's list shares, the member "a" joined to
// its card type "b".
const QString memberHead = QStringLiteral("select a.hy_sn,a.hy_bh,a.hy_name,a.hy_hjgw,");

// The name of a hand-made reminder's kind in SQL.
const QString kindCase = QStringLiteral("case c.tx_fs when 1 then '提醒一次' when 2 then '每日提醒' "
                                        "when 3 then '每周提醒' when 4 then '每月提醒' end");

// The window is inclusive at both ends: days 30 binds today's text and the text of the day 30 days
// on. columns is spliced after memberHead and must list the rest of the select.
db::Statement expirySource(const QString &columns, int days, const QDate &today)
{
    // The due date is the day part of the expiry; an empty or missing
    // expiry never falls inside a window of days.
    return {memberHead + columns
                + QStringLiteral(" from cy_hyxx a,cy_hyklx b where a.hk_sn=b.hk_sn and a.hy_dqrq is not null "
                                 "and substr(a.hy_dqrq,1,10)>=? and substr(a.hy_dqrq,1,10)<=?"),
            {dayText(today), dayText(today.addDays(window(days)))}};
}

// The same inclusive window as expiry, applied to c.yc_end compared as text with the two
// yyyy-MM-dd days.
db::Statement lockerSource(const QString &columns, int days, const QDate &today)
{
    // Rental rows (yc_zt 0) not yet ended by a return or a replacement.
    return {memberHead + columns
                + QStringLiteral(" from cy_hyxx a,cy_hyklx b,cy_ygczjl c where a.hk_sn=b.hk_sn and a.hy_sn=c.hy_sn "
                                 "and c.yc_zt=0 and (c.yc_th is null or c.yc_th=0) and c.yc_end>=? and c.yc_end<=?"),
            {dayText(today), dayText(today.addDays(window(days)))}};
}

// Matches a.hy_sr, the birthday as "MM-dd", against each month-day of the window, and fills
// columns' %1 with a CASE that turns each month-day into the date it falls on. Example: today 30
// December with days 5 gives 12-30 to 01-04, the last four mapped to next year's dates.
db::Statement birthdaySource(const QString &columns, int days, const QDate &today)
{
    // Every day of the window gives its "MM-dd" and the date it falls on;
    // the nearest date wins when a window of a whole year meets a day twice.
    QMap<QString, QString> dates;
    // QMap sorts by key, so this list keeps the window's own order for the CASE and the binds.
    QStringList order;
    // The first insertion wins; the loop runs outward from today, so a month-day met twice keeps
    // its nearer date.
    auto add = [&](const QString &monthDay, const QDate &d) {
        if (dates.contains(monthDay)) return;
        dates.insert(monthDay, dayText(d));
        order << monthDay;
    };
    // i runs to the window inclusive, so days 0 still covers today and days 366 covers 367 days,
    // the repeats caught by add.
    for (int i = 0; i <= window(days); ++i) {
        const QDate d = today.addDays(i);
        add(d.toString(QStringLiteral("MM-dd")), d);
        // Born on 29 February: reminded on 28 February in other years.
        if (d.month() == 2 && d.day() == 28 && !QDate::isLeapYear(d.year())) add(QStringLiteral("02-29"), d);
    }
    // The dates are digits and hyphens made here, written as literals so
    // that every engine reads the case's results as text.
    QString when;
    QString in;
    db::Statement s;
    // One placeholder per month-day in the IN list; the CASE uses the same month-days as literals,
    // in the same order as the binds.
    for (const QString &monthDay : order) {
        when += QStringLiteral(" when '%1' then '%2'").arg(monthDay, dates.value(monthDay));
        in += in.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        s.binds << monthDay;
    }
    // columns must carry %1 where the CASE goes; the CASE has no else, and the IN list only lets
    // through rows it maps.
    s.sql = memberHead + columns.arg(QStringLiteral("case a.hy_sr") + when + QStringLiteral(" end"))
            + QStringLiteral(" from cy_hyxx a,cy_hyklx b where a.hk_sn=b.hk_sn and a.hy_sr in (") + in
            + QStringLiteral(")");
    return s;
}

// condition follows the join directly and must start with " and" when not empty; binds hold only
// its placeholders, since the join has none.
db::Statement handMadeSource(const QString &columns, const QString &condition, const QVariantList &binds)
{
    return {memberHead + columns + QStringLiteral(" from cy_hyxx a,cy_hyklx b,cy_tx c where a.hk_sn=b.hk_sn and "
                                                  "a.hy_sn=c.hy_sn")
                + condition,
            binds};
}

// Unqualified on purpose: it sorts the outer select of the union, where the alias "a" is not
// visible.
const QString byMember = QStringLiteral(" order by hy_sn");

// Sorts a single source by member, for statements not wrapped in a union.
db::Statement ordered(db::Statement s)
{
    s.sql += QStringLiteral(" order by a.hy_sn");
    return s;
}

// A member's own reminders in the order they were written.
db::Statement orderedHandMade(db::Statement s)
{
    s.sql += QStringLiteral(" order by a.hy_sn, c.id");
    return s;
}

}  // namespace

// The same names, in the same order, as kindCase in SQL; the two must change together.
QString reminderKindText(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("提醒一次");
    case 2: return QStringLiteral("每日提醒");
    case 3: return QStringLiteral("每周提醒");
    case 4: return QStringLiteral("每月提醒");
    default: return QString();
    }
}

// Builds tx_sj in the form dueReminders matches later. Weekly lists ticked days as Monday 1 to
// Sunday 7, so Monday and Friday give "每周1,5"; monthly pads the day, so 5 gives "每月05日".
QString reminderTimeText(const ReminderInput &input)
{
    switch (input.kind) {
    case 1: return dayText(input.date);
    case 2: return dailyTime;
    case 3: {
        QStringList digits;
        for (int i = 0; i < 7; ++i)
            if (input.weekdays[i]) digits << QString::number(i + 1);
        // No weekday ticked stores an empty time, which no weekday pattern of dueReminders
        // matches.
        return digits.isEmpty() ? QString() : QStringLiteral("每周") + digits.join(QLatin1Char(','));
    }
    case 4: return QStringLiteral("每月%1日").arg(input.dayOfMonth, 2, 10, QLatin1Char('0'));
    default: return QString();
    }
}

// A stored kind outside 1..4 is clamped, so 0 opens as once and 9 as monthly.
ReminderInput reminderFromStored(int kind, const QString &note, const QString &time)
{
    ReminderInput r;
    r.kind = std::clamp(kind, 1, 4);
    r.note = note;
    // A time that is not yyyy-MM-dd leaves an invalid QDate.
    if (r.kind == 1) r.date = QDate::fromString(time, QStringLiteral("yyyy-MM-dd"));
    if (r.kind == 3)
        for (int i = 0; i < 7; ++i) r.weekdays[i] = time.contains(QString::number(i + 1));
    if (r.kind == 4) {
        // The day stands between "每月" and "日".
        bool ok = false;
        // mid(2, 2) skips the two characters of "每月": "每月05日" gives 5; anything that is not a day
        // 1..31 opens as 1.
        const int day = time.mid(2, 2).toInt(&ok);
        r.dayOfMonth = ok && day >= 1 && day <= 31 ? day : 1;
    }
    return r;
}

// An unknown hy_sn leaves both fields empty.
MemberName reminderMember(const QString &hySn)
{
    MemberName m;
    QSqlQuery q = db::exec(QStringLiteral("select hy_bh,hy_name from cy_hyxx where hy_sn=?"), {hySn});
    if (q.next()) {
        m.hy_bh = q.value(0).toString();
        m.hy_name = q.value(1).toString();
    }
    return m;
}

namespace {

// Trimmed before cleaning and cut after it, so the stored note is at most 64 QChars.
QString cleanedNote(const QString &text) { return db::cleanInputLite(text.trimmed()).left(64); }

}  // namespace

// The trimmed note is checked before anything is written, so a note of spaces only is refused.
// tx_dx '-1' and tx_lb 0 are fixed values; tx_tjsj is the caller's today, not the engine's date.
QString addReminder(const QString &hySn, const ReminderInput &input, const QString &operatorName,
                    const QDate &today)
{
    if (input.note.trimmed().isEmpty()) return noteRequired;
    db::Transaction transaction;
    db::execSql(QStringLiteral("insert into cy_tx (hy_sn,tx_dx,tx_fs,a_name,tx_note,tx_lb,tx_tjsj,tx_sj) "
                               "values (?,'-1',?,?,?,0,?,?)"),
                {hySn, qint64(input.kind), operatorName, cleanedNote(input.note), dayText(today),
                 reminderTimeText(input)});
    transaction.commit();
    return QString();
}

// An id that matches no row changes nothing and still returns empty.
QString modifyReminder(qint64 id, const ReminderInput &input)
{
    if (input.note.trimmed().isEmpty()) return noteRequired;
    db::Transaction transaction;
    db::execSql(QStringLiteral("update cy_tx set tx_fs=?,tx_note=?,tx_sj=? where id=?"),
                {qint64(input.kind), cleanedNote(input.note), reminderTimeText(input), id});
    transaction.commit();
    return QString();
}

void deleteReminder(qint64 id)
{
    db::Transaction transaction;
    db::execSql(QStringLiteral("delete from cy_tx where id=?"), {id});
    transaction.commit();
}

// An unknown id leaves found false with kind 1 and empty texts.
StoredReminder loadReminder(qint64 id)
{
    StoredReminder r;
    QSqlQuery q = db::exec(QStringLiteral("select tx_fs,tx_note,tx_sj from cy_tx where id=?"), {id});
    if (q.next()) {
        r.found = true;
        r.kind = q.value(0).toInt();
        r.note = q.value(1).toString();
        r.time = q.value(2).toString();
    }
    return r;
}

// toInt gives 0 for text that is not a number, which opens a today-only window; negative days are
// clamped later by window().
ReminderDays reminderDays(const QString &hytx, const QString &ygtx, const QString &srtx)
{
    return {hytx.trimmed().toInt(), ygtx.trimmed().toInt(), srtx.trimmed().toInt()};
}

// All three computed sources are built before the switch because the All item needs every one of
// them.
db::Statement reminderQuery(ReminderQuery which, const ReminderDays &days, const QDate &today)
{
    const db::Statement expiry = expirySource(
        QStringLiteral("'会员到期提醒' as txlx,'会员到期提醒' as dxnote,substr(a.hy_dqrq,1,10) as txsj,b.hk_name"),
        days.expiry, today);
    const db::Statement locker = lockerSource(
        QStringLiteral("'衣柜到期提醒' as txlx,'衣柜到期提醒' as dxnote,c.yc_end as txsj,b.hk_name"), days.locker,
        today);
    const db::Statement birthday = birthdaySource(
        QStringLiteral("'会员生日提醒' as txlx,'会员生日提醒' as dxnote,%1 as txsj,b.hk_name"), days.birthday, today);
    const QString handColumns = kindCase + QStringLiteral(" as txlx,c.tx_note as dxnote,c.tx_sj as txsj,b.hk_name");
    switch (which) {
    case ReminderQuery::Expiry: return ordered(expiry);
    case ReminderQuery::Locker: return ordered(locker);
    case ReminderQuery::Birthday: return ordered(birthday);
    case ReminderQuery::Once:
    case ReminderQuery::Daily:
    case ReminderQuery::Weekly:
    case ReminderQuery::Monthly:
        // Maps the items Once..Monthly onto tx_fs 1..4: Weekly is item 6, and 6 - 4 + 1 = 3.
        return orderedHandMade(handMadeSource(handColumns, QStringLiteral(" and c.tx_fs=?"),
                                      {qint64(int(which) - int(ReminderQuery::Once) + 1)}));
    case ReminderQuery::All: break;
    }
    // No condition here, so the union lists every hand-made reminder whatever its kind or date.
    const db::Statement hand = handMadeSource(handColumns, QString(), {});
    db::Statement all;
    // Binds are appended in the same order as the SQL parts, which keeps each ? with its value.
    for (const db::Statement *part : {&expiry, &locker, &birthday, &hand}) {
        if (!all.sql.isEmpty()) all.sql += QStringLiteral(" union all ");
        all.sql += part->sql;
        all.binds += part->binds;
    }
    // The union is wrapped as a named derived table so that one order by sorts every part
    // together.
    all.sql = QStringLiteral("select * from (") + all.sql + QStringLiteral(") as reminders") + byMember;
    return all;
}

db::Statement expiringMembers(int days, const QDate &today)
{
    return ordered(expirySource(
        QStringLiteral("a.hy_tele,a.hy_mobile,substr(a.hy_dqrq,1,10) as txsj,b.hk_name"), days, today));
}

db::Statement endingLockers(int days, const QDate &today)
{
    return ordered(lockerSource(QStringLiteral("a.hy_tele,a.hy_mobile,c.yg_sn,c.yc_end,b.hk_name"), days, today));
}

db::Statement comingBirthdays(int days, const QDate &today)
{
    return ordered(birthdaySource(QStringLiteral("a.hy_tele,a.hy_mobile,%1 as txsj,b.hk_name"), days, today));
}

// AND binds tighter than OR, so each kind's test stands on its own. Example: a Wednesday the 13th
// binds "%3%" and "%13%", matching a weekly "每周1,3" and a monthly "每月13日".
db::Statement dueReminders(const QDate &day)
{
    // Once on the day; every day; weekly on the day's weekday digit
    // (Monday 1 ... Sunday 7); monthly on the day's two-digit day.
    return orderedHandMade(handMadeSource(
        QStringLiteral("a.hy_tele,a.hy_mobile,") + kindCase
            + QStringLiteral(" as txlx,c.tx_sj as txsj,c.tx_note,b.hk_name"),
        QStringLiteral(" and (c.tx_fs=1 and c.tx_sj=? or c.tx_fs=2 or c.tx_fs=3 and c.tx_sj like ? "
                       "or c.tx_fs=4 and c.tx_sj like ?)"),
        {dayText(day), QStringLiteral("%") + QString::number(day.dayOfWeek()) + QStringLiteral("%"),
         QStringLiteral("%") + day.toString(QStringLiteral("dd")) + QStringLiteral("%")}));
}

// tx_fs is the kind's number and txfs its name; id desc puts the newest first.
db::Statement memberReminders(const QString &hySn)
{
    return {QStringLiteral("select c.id,c.tx_fs,") + kindCase
                + QStringLiteral(" as txfs,c.tx_sj,c.tx_note from cy_tx c where c.hy_sn=? order by c.id desc"),
            {hySn}};
}

// True when any row of cy_xtcs has a nonzero cs_txck.
bool todayWindowWanted()
{
    return db::exists(QStringLiteral("select cs_txck from cy_xtcs where cs_txck<>0"));
}

// The update has no where clause, so every row of cy_xtcs is set.
void setTodayWindowWanted(bool on)
{
    db::Transaction transaction;
    db::execSql(QStringLiteral("update cy_xtcs set cs_txck=?"), {qint64(db::bit(on))});
    transaction.commit();
}

}  // namespace reports
