#pragma once
#include "members/core/memberlist.h"
#include "db/parameters.h"

#include <QList>
#include <QString>
#include <QStringList>

// The member shown by the console, apart from its widgets: the console values
// the desk actions test, the values of the member panel, and the lookup,
// load, refresh and clear that fill them. The main window shows this object;
// tests drive it directly.
namespace desk {

// One row of the member selection list.
using members::MemberListRow;

// The forms in which a typed card number may be stored: cleaned with
// cleanInput (as the console always searched) and with cleanInputLite (as
// the member dialogs store it, keeping "-", "(", ")", "+" and "/").
QStringList cardNumberForms(const QString &typed);

// Members (with a card type) whose card number equals the typed number, or
// contains it when partial is set; ordered by hy_sn. One query on cy_hyxx.
QList<MemberListRow> findMembersByCard(const QString &typed, bool partial);
// Every member that has a card type, ordered by hy_sn.
QList<MemberListRow> allMembers();
// The texts the selection list's filter looks for: the trimmed text and the
// forms a card number typed that way is stored in; none for a blank text.
QStringList selectionKeys(const QString &text);
// The selection list's filter: rows whose card number, name, running number
// or short code contains one of the selection keys (any case); all rows for
// a blank text.
QList<MemberListRow> filterMembers(const QList<MemberListRow> &rows, const QString &text);

// The texts the member panel shows as notes.
namespace notes {
inline const QString expired = QStringLiteral("该会员已到期，请续费。");
inline const QString expiring = QStringLiteral("该会员快要到期，请及时续费。");
inline const QString onLeave = QStringLiteral("该会员今天请假，请假时间");
inline const QString birthday = QStringLiteral(" 该会员今天过生日。");
inline const QString notOpened = QStringLiteral(" 该会员尚未开卡，首次登记日期即为开卡日期。");
inline const QString lockerOverdue = QStringLiteral("衣柜已超期，请续费。");
inline const QString temporaryLocker = QStringLiteral("临时租用");
}  // namespace notes

// The usage window of a card type as the panel shows it: "08:00-12:00", or
// the weekdays of hk_week ("星期一,星期三", ",星期二,星期四" without Monday).
QString windowText(const QString &sdlx, const QString &begin, const QString &end, const QString &week);

struct ConsoleState {
    // Console values (texts, as every action tests them).
    QString curHySn;          // member shown; empty when none
    QString curHkSn;          // card type
    QString curStatus;        // "0", "1", "2"
    QString curCountsVisits;  // hk_iscs "True"/"False"
    QString curHasWindow;     // hk_issd "True"/"False"
    QString curOnLeave;       // "1" when on leave today
    QString curNotOpened;     // "1" when the card is not opened

    // Member panel values.
    QString hy_bh, hy_name, hk_name, hyzt, hy_yxcs, hy_zhje, hy_jf, skcs;
    QString hy_kkrq, hy_dqrq, yxsd, hs_rq, hy_jl, hy_hjgw, yg_sn, yc_end;
    QString hy_mobile, hy_tele, lMsg, hy_note;
    QString leavePeriod;      // "begin至end" while on leave today
    // Read with the panel for the check-in terminal's panel and ticket.
    QString hy_zje;           // total consumption as shown
    QString hy_zcsj;          // longest gap in days, "0" when none is stored
    QString hy_pic;           // photo file name below the picture folder
    // The card type's usage window as stored (hk_sdlx, hk_begin, hk_end,
    // hk_week), for the admission tests.
    QString windowKind, windowBegin, windowEnd, windowWeek;
    bool birthday = false;
    // The stored expiry is set but is no date: the lookup warns and the
    // check-in refuses until it is corrected.
    bool invalidExpiry = false;
    bool onAccount = false;   // consumption put on the member's account
    // A visit was recorded since the member was looked up: the note that the
    // first visit opens the card no longer shows, also when the card stays
    // unopened (a type without valid days).
    bool visitedWhileShown = false;

    bool hasMember() const { return !curHySn.isEmpty(); }

    // Forgets the member: every value empty.
    void clear();
    // Shows the member hySn as stored now. False (and cleared) when the
    // member or its card type does not exist.
    bool load(const QString &hySn, const db::Parameters &params);
    // Reads the member shown again after an action changed it, keeping
    // visitedWhileShown. False (and cleared) when the member is gone.
    bool refresh(const db::Parameters &params);

    // Removes a note text wherever it stands in lMsg.
    void removeNote(const QString &text);
};

// The member shown by the main window's console: a run-time value of the
// program that the screens opened from the console read.
ConsoleState &console();

// The console's controls that the operator's role enables, decided each time
// the console is cleared.
struct ConsoleRights {
    bool add = false, modify = false, photo = false;           // hygl 3, 4, 3
    bool checkIn = false, sale = false, goodsReturn = false;   // hyxf 1, 2, 3
    bool payment = false, paymentPrint = false;                // hyxf 4, 5
    bool coachingPage = false, eventsPage = false;             // hygl 10, hyxf 6
    bool addReminder = false, modifyReminder = false, deleteReminder = false;  // hyxf 7, 8, 9
    bool addRedemption = false, deleteRedemption = false;      // hyxf 10, 11
    bool lockerRenewal = false;                                // hyxf 13
    bool chooseCoach = false, clearCoach = false;              // hyxf 14, 15
    bool leavePage = false;                                    // hygl 12
};
// The rights that the role grants on the console.
ConsoleRights consoleRights(const QString &roleSn);

}  // namespace desk
