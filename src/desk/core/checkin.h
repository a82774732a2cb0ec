#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// The check-in of a member, shared by the console and the check-in terminal:
// what the tests read, the tests themselves and the recording of an admitted
// visit. Widget-free; needs only the database.
namespace desk {

namespace refusals {
inline const QString onLeave = QStringLiteral("该会员今天请假，不能登记！");
inline const QString notActive = QStringLiteral("该会员已经到期或已注销，请续费。不能登记！");
inline const QString noVisitsLeft = QStringLiteral("该会员的有效次数已经用完。不能登记！");
inline const QString outsideWindow = QStringLiteral("该会员卡不在有效时间段内。不能登记！");
inline const QString invalidExpiry = QStringLiteral("该会员的到期日期不是有效日期，请修改会员信息！");
}  // namespace refusals

// The expiry is set but names no day ("2013-02-30", "2026/11/01"): such a
// member is refused until the date is corrected. An empty expiry is none.
bool expiryIsInvalid(const QString &expiry);

// The member and its card type as stored at the moment of the check-in.
struct CheckinFacts {
    bool found = false;         // member with an existing card type
    QString hySn;
    QString status;             // hy_status as text ("" when empty)
    QString expiry;             // hy_dqrq
    QString opened;             // hy_kkrq
    QVariant visitsLeft;        // hy_yxcs (null when empty)
    bool countsVisits = false;  // hk_iscs
    bool hasWindow = false;     // hk_issd
    QString windowKind;         // hk_sdlx: "1" daily hours, "2" weekdays
    QString windowBegin, windowEnd, windowWeek;
    bool onLeave = false;       // a leave period holds today
    QString leavePeriod;        // "begin至end"
};

CheckinFacts readCheckinFacts(const QString &hySn, const QDate &today);

// A card that counts visits admits while at least one visit is left.
bool hasVisitsLeft(const CheckinFacts &facts);
// The card type's usage window admits at this moment. Daily hours admit from
// the start to the end minute, both included; a window whose end lies before
// its start runs across midnight. Weekdays admit on the days marked "1"
// (Monday first); an empty list admits every day.
bool insideWindow(const CheckinFacts &facts, const QDateTime &now);

// The entry tests of both programs on the member as stored now; each program
// words its refusals itself.
struct AdmissionTests {
    bool invalidExpiry = false;  // the expiry is set but is no date
    bool onLeave = false;        // a leave period holds today
    bool notActive = false;      // status other than 0 (expired or cancelled)
    bool expiresToday = false;   // the expiry date is today
    bool noVisitsLeft = false;   // a card that counts visits has none left
    bool outsideWindow = false;  // outside the card type's usage window
    bool admitted() const
    {
        return !invalidExpiry && !onLeave && !notActive && !expiresToday && !noVisitsLeft && !outsideWindow;
    }
};
AdmissionTests testAdmission(const CheckinFacts &facts, const QDateTime &now);

// The console's tests, in order: an expiry that is no date, leave today,
// status, visits left, usage window. The refusal text, or empty when the member is admitted. A card
// whose expiry is today is expired by the daily status refresh, so the
// console words it as an inactive member.
QString consoleRefusal(const CheckinFacts &facts, const QDateTime &now);

struct VisitInput {
    QString hySn;
    QString coach;     // hs_jl
    QVariant inClub;   // hs_zt: null from the console, 0 from the terminal
};

struct VisitResult {
    bool recorded = false;
    QString refusal;       // why nothing was written
    QString previous;      // moment of the latest earlier visit ("" for the first)
    bool opened = false;   // the card was opened by this visit
    bool deducted = false; // one visit was taken from the card
    qint64 visitId = 0;
};

// Records an admitted visit, all of it or nothing, in one transaction: the
// visit row, one visit taken from a card that counts visits (refused when
// none is left as stored at this moment; refused as well while the stored
// expiry is no date), the card opened on its first visit
// when its type gives valid days, and the member's longest gap between
// visits. Throws db::DbError.
VisitResult recordVisit(const VisitInput &input, const QDateTime &now);

// Whole days from the moment of the previous visit to the start of the day
// of now (a visit yesterday evening gives 0); -1 when previous is no moment.
int gapDays(const QString &previous, const QDateTime &now);

}  // namespace desk
