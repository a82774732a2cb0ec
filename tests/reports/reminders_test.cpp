/*
 * Checks the reminder queries and screens against a test database. Plain tests call addReminder
 * and the builders dueReminders, expiringMembers, endingLockers, comingBirthdays and
 * reminderQuery. They compare chosen columns joined with "|", sorted where only the set of rows
 * matters. Dialog tests fill TF_Sjtx_Add and TF_Sjtx_Modi through named child widgets and check
 * the rows stored in cy_tx. The last tests drive the window opened after login, through
 * onNextModal, and the TF_Sjtx screen, whose confirmation is answered by MessageRecorder.
 */
#include "reports/core/reminders.h"
#include "reports/reminderscreens.h"
#include "reports/tf_sjtx.h"
#include "reports/tf_sjtx_add.h"
#include "reports/tf_sjtxday.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "db/sql.h"
#include "support/modal.h"
#include "support/testdb.h"
#include "ui/listgrid.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>

using namespace reports;

namespace {

// An ISO day such as "2026-03-16"; a malformed text gives an invalid QDate.
QDate day(const char *text) { return QDate::fromString(QLatin1String(text), Qt::ISODate); }

// The rows of a statement as "field|field" lines, in the statement's order.
QStringList rows(const db::Statement &s, const QStringList &fields)
{
    // Runs the builder's own SQL and binds; the order of the lines is the statement's.
    QSqlQuery q = db::exec(s.sql, s.binds);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (const QString &f : fields) cells << q.value(f).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList notes(const db::Statement &s)
{
    // Sorted so the due checks compare sets of notes and not the order of the union.
    QStringList out = rows(s, {QStringLiteral("tx_note")});
    out.sort();
    return out;
}

ReminderInput reminder(const char *note, int kind)
{
    // Builds input with only the note and kind set; the date, weekdays and day of month keep their
    // defaults unless a test sets them.
    ReminderInput r;
    r.note = QString::fromUtf8(note);
    r.kind = kind;
    return r;
}

class RemindersTest : public DbTest {
protected:
    // The card type is written before the member. The member with card K1 is the first one added,
    // so the expectations below see its number 100001 in hy_sn.
    void SetUp() override
    {
        DbTest::SetUp();
        fixtureWrite(QStringLiteral("insert into cy_hyklx (hk_sn,hk_name) values ('01','年卡')"));
        member = addMember(TestMember().cardNo(QStringLiteral("K1")));
    }
    QString member;
};

}  // namespace

// The stored forms of the four kinds and the fixed values of a new row.
TEST_F(RemindersTest, AddStoresEachKindInItsForm)
{
    ReminderInput once = reminder("  续卡 ", 1);
    once.date = day("2026-03-20");
    ReminderInput weekly = reminder("周课", 3);
    // Weekday indices 0 and 4 are stored as the 1-based days "1,5".
    weekly.weekdays[0] = weekly.weekdays[4] = true;
    ReminderInput monthly = reminder("月结", 4);
    monthly.dayOfMonth = 5;
    for (const ReminderInput &r :
         {once, reminder("每天", 2), weekly, reminder("没有星期", 3), monthly})
        ASSERT_EQ(addReminder(member, r, QStringLiteral("admin"), day("2026-03-15")), QString());
    // Each kind keeps its own tx_sj form: the once date, a fixed text for daily, the ticked
    // weekdays for weekly (empty when none are ticked), and a two-digit day for monthly, 5 as
    // "05". The note is trimmed. tx_dx is -1 and tx_lb 0 on every row, tx_tjsj is the given day
    // and a_name the operator.
    EXPECT_EQ(queryRows("select tx_fs,tx_sj,tx_note,tx_dx,tx_lb,tx_tjsj,a_name,hy_sn from cy_tx order by id"),
              "1|2026-03-20|续卡|-1|0|2026-03-15|admin|100001\n"
              "2|程序启动时|每天|-1|0|2026-03-15|admin|100001\n"
              "3|每周1,5|周课|-1|0|2026-03-15|admin|100001\n"
              "3||没有星期|-1|0|2026-03-15|admin|100001\n"
              "4|每月05日|月结|-1|0|2026-03-15|admin|100001");
}

TEST_F(RemindersTest, EmptyNoteIsRefusedAndLongNoteCut)
{
    // A note of spaces only counts as empty. The error is returned and no row is written.
    EXPECT_EQ(addReminder(member, reminder("   ", 2), QStringLiteral("admin"), day("2026-03-15")), noteRequired);
    EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_tx")), QStringLiteral("0"));
    ReminderInput lengthy = reminder("", 2);
    lengthy.note = QString(80, QChar(0x4e00));
    ASSERT_EQ(addReminder(member, lengthy, QStringLiteral("admin"), day("2026-03-15")), QString());
    // An 80-character note is stored cut to its first 64 characters, and the add still succeeds.
    EXPECT_EQ(db::getScalar(QStringLiteral("select tx_note from cy_tx")).size(), 64);
}

// Which hand-made reminders are due on which day (2026-03-16 is a Monday).
TEST_F(RemindersTest, DueDaysOfTheFourKinds)
{
    ReminderInput once = reminder("once", 1);
    once.date = day("2026-03-20");
    ReminderInput weekly = reminder("mon-fri", 3);
    weekly.weekdays[0] = weekly.weekdays[4] = true;
    ReminderInput noDay = reminder("no-weekday", 3);
    ReminderInput fifth = reminder("fifth", 4);
    fifth.dayOfMonth = 5;
    ReminderInput last = reminder("thirty-first", 4);
    last.dayOfMonth = 31;
    for (const ReminderInput &r : {once, reminder("daily", 2), weekly, noDay, fifth, last})
        addReminder(member, r, QStringLiteral("admin"), day("2026-03-01"));
    struct Row {
        const char *day;
        QStringList due;
    };
    // 16 March is a Monday and 20 March a Friday, so the weekly reminder is due on both. The
    // reminder on the 31st is due in March but not on 30 April; a short month does not move it to
    // its last day. The weekly reminder with no weekday is never due, and daily is due every day.
    const Row table[] = {
        {"2026-03-16", {"daily", "mon-fri"}},
        {"2026-03-20", {"daily", "mon-fri", "once"}},
        {"2026-03-21", {"daily"}},
        {"2026-03-05", {"daily", "fifth"}},
        {"2026-04-05", {"daily", "fifth"}},
        {"2026-03-31", {"daily", "thirty-first"}},
        {"2026-04-30", {"daily"}},
        {"2026-03-22", {"daily"}},
    };
    for (const Row &r : table) EXPECT_EQ(notes(dueReminders(day(r.day))), r.due) << r.day;
    // The label and time columns of daily and weekly reminders must match the expected text.
    EXPECT_EQ(rows(dueReminders(day("2026-03-16")), {"txlx", "txsj"}),
              (QStringList{"每日提醒|程序启动时", "每周提醒|每周1,5"}));
}

// With 30 days ahead on 2026-03-15: today and the 30th day count, the day
// before and the 31st do not; the status is not looked at.
TEST_F(RemindersTest, ExpiryWithinTheDaysAhead)
{
    addMember(TestMember().cardNo(QStringLiteral("today")).expiry(QStringLiteral("2026-03-15")));
    addMember(TestMember().cardNo(QStringLiteral("day30")).expiry(QStringLiteral("2026-04-14")));
    addMember(TestMember().cardNo(QStringLiteral("yesterday")).expiry(QStringLiteral("2026-03-14")));
    addMember(TestMember().cardNo(QStringLiteral("day31")).expiry(QStringLiteral("2026-04-15")));
    addMember(TestMember().cardNo(QStringLiteral("empty")).expiry(QStringLiteral("")));
    addMember(TestMember().cardNo(QStringLiteral("null")).expiry(QVariant().toString()).set("hy_dqrq", QVariant()));
    addMember(TestMember().cardNo(QStringLiteral("cancelled")).status(2).expiry(QStringLiteral("2026-03-20")));
    addMember(TestMember().cardNo(QStringLiteral("moment")).expiry(QStringLiteral("2026-03-21 10:00:00")));
    // 30 days after 15 March is 14 April. Both ends count, 14 March and 15 April do not, and empty
    // or null expiry dates never match. The cancelled card is still listed, and the expiry stored
    // with a time shows as its date alone.
    QStringList found = rows(expiringMembers(30, day("2026-03-15")), {"hy_bh", "txsj"});
    found.sort();
    EXPECT_EQ(found, (QStringList{"cancelled|2026-03-20", "day30|2026-04-14", "moment|2026-03-21", "today|2026-03-15"}));
}

TEST_F(RemindersTest, LockersWithinTheDaysAheadAndNotReturned)
{
    // Each call adds one locker rental for the fixture member, starting 1 January, with the given
    // end, state and return flag.
    auto rental = [this](const char *locker, const char *end, int state, const QVariant &ended) {
        fixtureWrite(QStringLiteral("insert into cy_ygczjl (hy_sn,yg_sn,yc_begin,yc_end,yc_zt,yc_th) values (?,?,?,?,?,?)"),
                     {member, QLatin1String(locker), QStringLiteral("2026-01-01"), QLatin1String(end), state, ended});
    };
    rental("Y1", "2026-03-15", 0, QVariant());  // long-term rental: yc_th empty
    rental("Y2", "2026-03-20", 0, 0);           // temporary rental
    rental("Y3", "2026-03-18", 0, 1);           // returned
    rental("Y4", "2026-03-18", 1, 0);           // the return's own row
    rental("Y5", "2026-03-21", 0, QVariant());  // 6 days ahead
    rental("Y6", "2026-03-14", 0, QVariant());  // ended yesterday
    // 5 days after 15 March is the 20th. Only state-0 rows whose return flag is null or 0 are
    // listed: Y1 and Y2. Y3 was returned, Y4 has state 1, and Y5 and Y6 fall outside.
    EXPECT_EQ(rows(endingLockers(5, day("2026-03-15")), {"yg_sn", "yc_end"}),
              (QStringList{"Y1|2026-03-15", "Y2|2026-03-20"}));
}

TEST_F(RemindersTest, BirthdaysAcrossTheYearsEndAndOn29February)
{
    // The last four values are not in a valid month-day form, and with the empty and null
    // birthdays they must never be listed.
    const char *birthdays[] = {"12-28", "01-01", "01-02", "01-03", "02-28", "02-29", "03-01", "", "1-1", "13-45", "xx"};
    for (const char *b : birthdays)
        addMember(TestMember().cardNo(QStringLiteral("B") + QLatin1String(b)).set("hy_sr", QLatin1String(b)));
    addMember(TestMember().cardNo(QStringLiteral("Bnull")).set("hy_sr", QVariant()));
    struct Row {
        const char *today;
        int days;
        QStringList found;
    };
    // From 28 December, 5 days reach 2 January of the next year, so 3 January is left out and the
    // January birthdays show the year 2027. In 2026, the 29 February birthday falls on the 28th.
    // On 29 February 2028, 0 days still takes in that day.
    const Row table[] = {
        {"2026-12-28", 5, {"B01-01|2027-01-01", "B01-02|2027-01-02", "B12-28|2026-12-28"}},
        // A year without 29 February: its birthdays fall on the 28th.
        {"2026-02-26", 3, {"B02-28|2026-02-28", "B02-29|2026-02-28", "B03-01|2026-03-01"}},
        {"2026-03-01", 5, {"B03-01|2026-03-01"}},
        {"2028-02-29", 0, {"B02-29|2028-02-29"}},
        {"2026-12-31", 0, {}},
    };
    for (const Row &r : table) {
        QStringList found = rows(comingBirthdays(r.days, day(r.today)), {"hy_bh", "txsj"});
        found.sort();
        EXPECT_EQ(found, r.found) << r.today;
    }
}

// "所有提醒" is every source together; each kind lists its own rows.
TEST_F(RemindersTest, ReminderQueryOfEveryKind)
{
    addMember(TestMember().cardNo(QStringLiteral("E")).expiry(QStringLiteral("2026-03-16")).set("hy_sr", "03-17"));
    addReminder(member, reminder("daily", 2), QStringLiteral("admin"), day("2026-03-01"));
    ReminderInput once = reminder("gone", 1);
    once.date = day("2026-01-01");
    addReminder(member, once, QStringLiteral("admin"), day("2026-01-01"));
    fixtureWrite(QStringLiteral("insert into cy_ygczjl (hy_sn,yg_sn,yc_end,yc_zt) values (?, 'Y1', '2026-03-17', 0)"),
                 {member});
    // Each window covers the expiry, locker and birthday dates of 16 and 17 March written above.
    const ReminderDays days{30, 5, 5};
    const QDate today = day("2026-03-15");
    const QStringList fields = {"hy_bh", "txlx", "txsj", "dxnote"};
    // For the automatic kinds, dxnote is the same as the kind label.
    EXPECT_EQ(rows(reminderQuery(ReminderQuery::Expiry, days, today), fields),
              QStringList{"E|会员到期提醒|2026-03-16|会员到期提醒"});
    // The locker row shows the card number K1 of the member who rents it.
    EXPECT_EQ(rows(reminderQuery(ReminderQuery::Locker, days, today), fields),
              QStringList{"K1|衣柜到期提醒|2026-03-17|衣柜到期提醒"});
    EXPECT_EQ(rows(reminderQuery(ReminderQuery::Birthday, days, today), fields),
              QStringList{"E|会员生日提醒|2026-03-17|会员生日提醒"});
    // A passed "提醒一次" is still listed here.
    EXPECT_EQ(rows(reminderQuery(ReminderQuery::Once, days, today), fields),
              QStringList{"K1|提醒一次|2026-01-01|gone"});
    // Hand-made kinds show their own note in dxnote.
    EXPECT_EQ(rows(reminderQuery(ReminderQuery::Daily, days, today), fields),
              QStringList{"K1|每日提醒|程序启动时|daily"});
    EXPECT_TRUE(rows(reminderQuery(ReminderQuery::Weekly, days, today), fields).isEmpty());
    // One row each of expiry, locker, birthday, once and daily; there are no weekly reminders.
    EXPECT_EQ(rows(reminderQuery(ReminderQuery::All, days, today), fields).size(), 5);
}

TEST_F(RemindersTest, AddDialogRefusesAnEmptyNoteAndStoresTheChosenDays)
{
    ui::MessageRecorder messages;
    TF_Sjtx_Add dialog;
    dialog.prepare(member);
    // A new reminder starts as the first kind, on today's date.
    EXPECT_EQ(child<QComboBox>(&dialog, "comTxfs")->currentText(), QStringLiteral("提醒一次"));
    EXPECT_EQ(child<QDateEdit>(&dialog, "tdate")->date(), day("2026-03-15"));
    // OK with no note only shows the message and writes nothing.
    child<QPushButton>(&dialog, "btnOK")->click();
    EXPECT_EQ(messages.last(), QStringLiteral("提醒内容必须填写！"));
    EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_tx")), QStringLiteral("0"));

    child<QTextEdit>(&dialog, "tnote")->setPlainText(QStringLiteral("周一周五上课"));
    // Combo index 2 is kind 3, the weekly kind, with boxes 1 and 5 giving "1,5".
    child<QComboBox>(&dialog, "comTxfs")->setCurrentIndex(2);
    child<QCheckBox>(&dialog, "chkWeek1")->setChecked(true);
    child<QCheckBox>(&dialog, "chkWeek5")->setChecked(true);
    child<QPushButton>(&dialog, "btnOK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(queryRows("select tx_fs,tx_sj,tx_note from cy_tx"), "3|每周1,5|周一周五上课");
}

// The reminder text takes no more than its column holds as it is typed or
// pasted, so what is stored is what the operator saw.
TEST_F(RemindersTest, ReminderTextStopsAtItsColumnLength)
{
    TF_Sjtx_Add dialog;
    dialog.prepare(member);
    auto *note = child<QTextEdit>(&dialog, "tnote");
    // Text past 64 characters is dropped while it is inserted, and does not wait for saving.
    note->insertPlainText(QString(70, QChar(0x4e00)));
    EXPECT_EQ(note->toPlainText(), QString(64, QChar(0x4e00)));
    note->moveCursor(QTextCursor::Start);
    // With the box full, text typed at the start is refused, not kept at the cost of the end.
    note->insertPlainText(QStringLiteral("前"));
    EXPECT_EQ(note->toPlainText(), QString(64, QChar(0x4e00)));
    child<QPushButton>(&dialog, "btnOK")->click();
    EXPECT_EQ(queryRows("select length(tx_note) from cy_tx"), "64");
}

// The kept modify dialog shows exactly the stored weekdays of each reminder,
// whatever the reminder edited before it had ticked.
TEST_F(RemindersTest, ModifyShowsTheStoredWeekdaysAndKeepsTheRest)
{
    ReminderInput first = reminder("first", 3);
    first.weekdays = {true, true, true, true, true, true, true};
    ReminderInput second = reminder("second", 3);
    second.weekdays[2] = true;
    addReminder(member, first, QStringLiteral("甲"), day("2026-03-01"));
    addReminder(member, second, QStringLiteral("甲"), day("2026-03-01"));
    const qint64 secondId = db::scalar(QStringLiteral("select max(id) from cy_tx")).toLongLong();

    TF_Sjtx_Modi dialog;
    // The first reminder ticks all seven boxes, so the next load must clear what it does not tick.
    dialog.prepareModify(member, secondId - 1);
    EXPECT_TRUE(child<QCheckBox>(&dialog, "chkWeek7")->isChecked());
    dialog.prepareModify(member, secondId);
    QStringList ticked;
    for (int i = 1; i <= 7; ++i)
        if (dialog.findChild<QCheckBox *>(QStringLiteral("chkWeek%1").arg(i))->isChecked()) ticked << QString::number(i);
    EXPECT_EQ(ticked, QStringList{"3"});

    child<QComboBox>(&dialog, "comTxfs")->setCurrentIndex(3);
    // Combo index 3 is the monthly kind, and day index 29 is the 30th.
    child<QComboBox>(&dialog, "comYue")->setCurrentIndex(29);
    child<QTextEdit>(&dialog, "tnote")->setPlainText(QStringLiteral("改为每月"));
    child<QPushButton>(&dialog, "btnOK")->click();
    // The edit keeps the stored operator and the date it was added, not the current ones.
    EXPECT_EQ(queryRows(QStringLiteral("select tx_fs,tx_sj,tx_note,a_name,tx_tjsj from cy_tx where id=%1")
                            .arg(secondId)),
              "4|每月30日|改为每月|甲|2026-03-01");
    dialog.prepareModify(member, secondId);
    EXPECT_EQ(child<QComboBox>(&dialog, "comYue")->currentText(), QStringLiteral("30"));
}

// After a login the window opens only while cs_txck is on; its tick box
// stores the choice for the next login.
TEST_F(RemindersTest, TodayWindowAtLoginOnAndOff)
{
    ReminderInput daily = reminder("每天提醒", 2);
    addReminder(member, daily, QStringLiteral("admin"), day("2026-03-01"));
    QWidget parent;
    // The tick-box setting turns the window on, with 30 days ahead for expiries.
    app::session().params.cs_txck = QStringLiteral("True");
    app::session().params.cs_hytx = QStringLiteral("30");

    bool opened = false;
    onNextModal([&opened](QDialog *dialog) {
        opened = true;
        auto *window = qobject_cast<TF_SjtxDay *>(dialog);
        ASSERT_NE(window, nullptr);
        // No member expires within 30 days: the first tab with rows is shown.
        EXPECT_EQ(window->tabs()->currentIndex(), 3);
        EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lCount4"))->text(), QStringLiteral("1 条"));
        EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lCount1"))->text(), QStringLiteral("0 条"));
        // Unticking the box before closing stores "0" in cy_xtcs, as checked after the call.
        child<QCheckBox>(dialog, "chkTc")->setChecked(false);
        dialog->reject();
    });
    remindAfterLogin(&parent);
    EXPECT_TRUE(opened);
    EXPECT_EQ(db::getScalar(QStringLiteral("select cs_txck from cy_xtcs")), QStringLiteral("0"));

    // Off: nothing opens (a window that did would be closed here and seen).
    opened = false;
    // Any modal opened by the next call runs its own event loop, so this timer fires inside it and
    // closes it. With no modal, the timer only runs at the processEvents call.
    QTimer::singleShot(0, [&opened] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    remindAfterLogin(&parent);
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST_F(RemindersTest, ReminderScreenAddsAndDeletesForTheMemberChosen)
{
    ui::MessageRecorder messages;
    TF_Sjtx screen;
    screen.prepare();
    // The member tab lists the fixture member, the one the new reminder is added to.
    screen.tabs()->setCurrentIndex(1);
    ASSERT_EQ(screen.memberGrid()->rowCount(), 1);
    onNextModal([](QDialog *dialog) {
        child<QTextEdit>(dialog, "tnote")->setPlainText(QStringLiteral("回访"));
        // Combo index 1 is the daily kind, shown in the grid as its label.
        child<QComboBox>(dialog, "comTxfs")->setCurrentIndex(1);
        child<QPushButton>(dialog, "btnOK")->click();
    });
    screen.addReminder();
    ASSERT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_tx")), QStringLiteral("1"));
    ASSERT_EQ(screen.memberReminderGrid()->rowCount(), 1);
    EXPECT_EQ(screen.memberReminderGrid()->displayText(0, QStringLiteral("txfs")), QStringLiteral("每日提醒"));
    // The answer lets the delete go ahead after the confirmation, whose text is recorded in asked.
    messages.answers = {true};
    screen.deleteReminder();
    EXPECT_EQ(messages.asked, QStringList{QStringLiteral("您确定要删除当前提醒信息吗！")});
    EXPECT_EQ(screen.memberReminderGrid()->rowCount(), 0);
}
