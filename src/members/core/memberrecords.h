#pragma once
#include "db/sql.h"
#include "db/money.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Member rows (cy_hyxx): listing, creation with the card's first payment,
// editing, cancellation, deletion and card change. Widget-free; the member
// screens call these and show the outcome.
namespace members {

// The filters of the member list. statusIndex is the position of the status
// item: 0 "全部", 1 "正常" (status 0), 2 "禁用" (status 1), 3 "注销" (status 2).
struct MemberFilter {
    QString key;
    QString typeKey = QStringLiteral("-1");  // "-1" = every card type
    int statusIndex = 0;
};

// The member list: members joined to their card type, with the status text
// as "status", newest first. The key is searched in card number, short code,
// name and running number.
db::Statement memberListStatement(const MemberFilter &filter);
// The same list under other criteria: a fragment starting with " and ".
db::Statement memberListStatement(const db::Statement &criteria);

// "正常", "到期", "注销" for the status numbers 0, 1, 2.
QString statusText(int status);

// The running number for a new member. It never goes back: it lies above
// every running number in cy_hyxx and in every other table that keeps member
// rows (payments, visits, sales, leave, lockers...), and above every photo
// file named after a running number, so a new member never takes over what
// a deleted member left behind.
QString nextMemberSn(const QString &pictureDir = QString());
// The folder "picture" below the program folder.
QString pictureFolder();

// "MM-dd", empty unless both parts are above 0.
QString birthdayText(int month, int day);
// Refusal text for an impossible birthday, empty when acceptable (a month of
// 0 means no birthday).
QString checkBirthday(int month, int day);
// The join date plus the days as "yyyy-MM-dd"; empty when days is 0 or less.
QString expiryText(const QDate &join, int days);

// What the member dialogs hold.
struct MemberData {
    QString cardNo;    // hy_bh
    QString name;      // hy_name
    QString password;  // hy_mm
    QString confirm;
    QString typeKey;   // hk_sn
    QString typeName;  // hk_name
    int visits = 0;    // hy_yxcs
    int days = 0;      // hy_yxts
    db::Money price;   // amount of the first payment
    QString payMethod;  // xf_jzfs
    QDate joinDate;
    QString tele, mobile;
    int birthMonth = 0, birthDay = 0;
    QString sex;
    QString coach, consultant, need;
    QString introducerSn, introducerName;  // hy_fsn, hy_jsr
    QString note;
    bool openCard = true;  // opened at the join date on saving
    QString photo;          // hy_pic on edit; kept as stored when empty
    QString operatorName;   // a_name of the first payment and the log line
    // The locker whose rental the locker choice staged for the new member
    // (under "temp" and the operator); empty for none.
    QString lockerSn;
};

struct CreateResult {
    QString message;  // refusal; empty when the member was created
    QString hySn;
};

// Creates the member with its first payment (xf_czbz "K"), extends the
// fitness needs and writes the log line, all in one transaction.
CreateResult createMember(const MemberData &data);

// Edits the member's personal data. Card number, type, dates, status,
// balances and the first payment stay. Visits and days are written only when
// countsEditable (the card had neither opening nor expiry date when the
// dialog showed it), the operator changed them, and the stored values are
// still the shown ones on an unopened card, so a check-in made meanwhile is
// never undone. Returns the refusal, empty when saved.
struct MemberEdit {
    MemberData data;
    bool countsEditable = false;
    int visitsShown = 0;
    int daysShown = 0;
};
QString modifyMember(const QString &hySn, const MemberEdit &edit);

// The member row joined to its card type name (hk_name) and the creation
// payment (xf_je, xf_jzfs); empty when there is no such member.
QVariantMap loadMember(const QString &hySn);

// Cancels the member (status 2).
void cancelMember(int id);
// Undoes a cancellation: active again, or expired when the expiry date has
// come.
void restoreMember(int id);

// Deletes the member row and its payments in one transaction; the visits,
// sales and other ledger rows stay.
void deleteMember(const QString &hySn);

struct CardChange {
    QString newCardNo;
    QString oldPassword;
    QString newPassword;
    QString confirm;
    QString operatorName;  // a_name of the cy_hybk row
};
// Gives the member a new card number and password and records the change in
// cy_hybk. Returns the refusal, empty when done.
QString changeCard(const QString &hySn, const CardChange &change);

// True when another member than exceptSn holds the card number (compared
// cleaned and without case).
bool cardNoTaken(const QString &cardNo, const QString &exceptSn = QString());

}  // namespace members
