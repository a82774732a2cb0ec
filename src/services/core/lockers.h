#pragma once
#include "db/money.h"
#include "db/sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Lockers (cy_ygxx), their rental ledger (cy_ygczjl) and locker payments
// (cy_ygjf): the lockers themselves, the overview of their states and
// holders, and every rental rule: renting long-term or for the day,
// replacing a member's locker by another, renewal, return with its late fee.
// Widget-free: the locker screens, the console and the check-in terminal
// call it with the operator and the parameters and show what it answers.
//
// The holder of a locker is the member whose cy_hyxx.yg_sn is its number;
// cy_hyxx.yc_end is the end date of that member's rental. A member holds at
// most one locker, a locker has at most one holder. Every rental, renewal,
// replacement and return is one transaction.
namespace services {

namespace lockermsg {
inline QString seriesBackwards() { return QStringLiteral("起始编号不能大于结束编号！"); }
inline QString numberMissing() { return QStringLiteral("衣柜编号必须填写！"); }
inline QString nameMissing() { return QStringLiteral("衣柜名称必须填写！"); }
inline QString numberTaken() { return QStringLiteral("衣柜编号不能重复，请重新填写！"); }
inline QString askDelete() { return QStringLiteral("您确定要删除当前衣柜信息吗！"); }
// A rented locker keeps its number and its row while a member holds it.
inline QString rentedNoDelete(const QString &sn) { return QStringLiteral("衣柜") + sn + QStringLiteral("正在出租中，不能删除！"); }
inline QString rentedNoRenumber() { return QStringLiteral("该衣柜正在出租中，不能修改衣柜编号！"); }
inline QString noMember() { return QStringLiteral("请选择会员！"); }
inline QString endBeforeToday() { return QStringLiteral("结束日期不能小于当前日期！"); }
inline QString beginAfterEnd() { return QStringLiteral("起始日期不能大于结束日期！"); }
inline QString noLockers() { return QStringLiteral("没有衣柜信息，不能保存！"); }
inline QString notFree() { return QStringLiteral("该衣柜不是空闲状态，不能使用！"); }
inline QString askReplace(const QString &old)
{
    return QStringLiteral("该会员正在租用") + old + QStringLiteral("衣柜，是否注销旧的衣柜使用新的衣柜？");
}
inline QString alreadyHolds(const QString &old) { return QStringLiteral("该会员正在租用") + old + QStringLiteral("衣柜，不能再租用其他衣柜！"); }
inline QString notRented() { return QStringLiteral("该衣柜没有出租，不能退柜！"); }
inline QString holdsNone() { return QStringLiteral("该会员没有租用衣柜，不能续费！"); }
inline QString memberMissing() { return QStringLiteral("该会员不存在！"); }
inline QString overdue(int days) { return QStringLiteral("衣柜已超期") + QString::number(days) + QStringLiteral("天"); }
inline QString temporaryHint()
{
    return QStringLiteral("提示：临时衣柜只在会员健身是有效，如果会员退场时需要把临时衣柜退掉。");
}
}  // namespace lockermsg

// The state texts of yg_zt 0..3.
QString lockerStateText(int state);

// ---- lockers

// TF_Ygxx: every locker with its state text as "ygzt", in the order created.
db::Statement lockerListStatement();

struct LockerSeries {
    QString prefix;     // at most 3 characters, passed through cleanInput
    QString beginText;  // whole numbers as typed, at most 5 digits
    QString endText;
    bool nameWithSuffix = true;  // "[编号+衣柜]": the number followed by "衣柜"; else the number alone
    db::Money deposit;
    QString note;
};
struct SeriesResult {
    QString refusal;       // start above end: nothing created
    QStringList created;   // numbers inserted, in order
    QStringList skipped;   // numbers that existed already
};
// The number of each locker of the series: prefix + n padded with zeros to
// the width of the end number as typed. Empty when the start lies above the
// end.
QStringList seriesNumbers(const LockerSeries &series);
// Creates the lockers of the series that do not exist yet (free, rent 0), in
// one transaction.
SeriesResult createLockerSeries(const LockerSeries &series);

struct LockerEdit {
    int id = 0;
    QString sn, name;
    db::Money deposit;
    int state = 0;
    QString note;
};
// TF_Ygxx_Modi: saves the locker. Refused (the text returned) when number or
// name is blank, the number belongs to another locker, or the number of a
// locker that a member holds would change.
QString modifyLocker(const LockerEdit &edit);
// Deletes the lockers; none when one of them is held by a member (its
// refusal is returned).
QString deleteLockers(const QList<int> &ids);

// ---- overview

enum class TileKind { Free, Rented, Overdue, Temporary, Unusable };

struct LockerTile {
    int id = 0;
    QString sn, name, note;
    int state = 0;           // yg_zt
    QString stateText;       // "可用", "已租" (only with a holder), "损坏", "占用"; empty for state 1 without holder
    QString holderSn, holderCard, holderName, endDate;
    bool temporary = false;  // the holder's latest rental of it is for the day
    TileKind kind = TileKind::Free;
    // The actions the tile allows: rent when free (or state 1 without a
    // holder), renew and return while rented.
    bool canRent() const { return stateText.isEmpty() || stateText == lockerStateText(0); }
    bool canRenew() const { return stateText == lockerStateText(1); }
    bool canReturn() const { return stateText == lockerStateText(1); }
};
// Lockers whose number contains key (stateFilter -1: every state), ordered by
// number, with their holders. Overdue (before every other kind): the
// holder's end date lies before today.
QList<LockerTile> lockerOverview(const QString &key, int stateFilter, const QDate &today);

// TF_Yggl's lists of rental records (rentState -1 all, 0 renting, 1
// returned) and locker payments; from/to "yyyy-MM-dd".
db::Statement rentalRecordsStatement(const QString &lockerKey, const QString &from, const QString &to, int rentState);
db::Statement lockerPaymentsStatement(const QString &lockerKey, const QString &memberKey, const QString &from,
                                      const QString &to);

// The lockers TF_Hygl_Yg offers: free ones, or all.
struct LockerRow {
    QString sn, name, stateText, note;
    db::Money deposit;
    int state = 0;
};
QList<LockerRow> pickableLockers(bool all);
// One locker; sn empty when there is none with that number.
LockerRow findLocker(const QString &sn);

// ---- rental rules

// Days a rental that ended on endDate ("yyyy-MM-dd") is overdue at today: 0
// when it ends today or later or has no date.
int overdueDays(const QString &endDate, const QDate &today);
// The late fee: lateFeePerDay (cs_ygje as text) times the overdue days.
db::Money lateFee(const QString &lateFeePerDay, int days);
// A new long-term rental runs from today to today + 30 days.
QDate defaultRentalEnd(const QDate &today);
// The end a renewal proposes: three months after the current end (the last
// day of a shorter month when the day does not exist), or after today when
// the current end is not a date.
QDate proposedRenewalEnd(const QString &currentEnd, const QDate &today);
// The date checks of every rental dialog: the refusal, or empty.
QString checkRentalDates(const QDate &begin, const QDate &end, const QDate &today);

// The locker the member holds; empty for none.
QString heldLocker(const QString &hySn);

struct RentRequest {
    QString lockerSn;
    QString hySn;
    QDate begin, end;        // long-term; a temporary rental is today only
    db::Money rent, deposit;
    QString note;
    QString operatorName;
    bool temporary = false;
    // The member holds another locker and the operator agreed to give it up.
    bool replaceHeld = false;
};
struct RentResult {
    QString refusal;
    QString replaced;  // the locker given up in the same step
};
// Rents the locker: a rental row, a payment row, the member's locker and end
// date, the locker rented. Refused when the locker is not free or held, the
// member is missing, the dates fail their checks, or the member holds
// another locker and replaceHeld is off. With replaceHeld the old rental
// ends first as a return without late fee.
RentResult rentLocker(const RentRequest &request, const QDate &today);
// The member add dialog's rental: stored under the member key "temp" and the
// operator (earlier staged rows of the operator go) until the new member is
// saved, which takes it over; no payment and no locker state yet.
QString stageRental(const RentRequest &request, const QDate &today);
// Drops the staged rentals of the operator.
void dropStagedRentals(const QString &operatorName);

// What the return dialog shows of a rented locker.
struct HeldRental {
    int recordId = 0;  // the holder's rental row; 0 when nobody holds the locker
    QString lockerSn, lockerName;
    QString hySn, holderName, holderCard, holderType, holderExpiry;
    QString begin, endDate;  // endDate: the member's yc_end
    db::Money deposit, rent;
    QString note;
    bool temporary = false;
};
// The holder's own rental of the locker: the holder's latest rental row of
// it (never an end row, a staged row or another member's row).
HeldRental heldRental(const QString &lockerSn);
// The rental the member holds (recordId 0 when none).
HeldRental memberRental(const QString &hySn);

struct ReturnResult {
    QString refusal;
    QString hySn;
};
// Ends the rental of the locker: the deposit refunded and the late fee taken
// in one payment row, the rental row marked ended, an end row, the locker
// free, the member without locker.
ReturnResult returnLocker(const QString &lockerSn, db::Money fee, const QString &operatorName);

struct RenewRequest {
    QString hySn;
    QDate newEnd;
    db::Money amount;  // renewal amount
    db::Money fee;     // late fee
    QString operatorName;
};
// Moves the end of the member's rental: amount + fee added to the rental
// row's rent, a payment row of amount + fee, the member's end date. Refused
// when the member holds no locker or the new end lies before today.
QString renewLocker(const RenewRequest &request, const QDate &today);
// TF_hyxf_Ygxf's history of the locker: its rows with an end date.
db::Statement rentalHistoryStatement(const QString &lockerSn);

}  // namespace services
