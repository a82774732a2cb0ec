#pragma once
#include "db/parameters.h"
#include "db/sql.h"
#include "members/core/memberlist.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

// The check-in terminal apart from its widgets: the member panel, the notes
// of a swipe, the swipe itself (entering or leaving the club) and the entry
// ticket's settings and values. Admission is decided by the check-in code the
// console uses; the terminal words its notes itself.
namespace gate {

// The terminal's note texts.
namespace notes {
inline const QString notFound = QStringLiteral("会员不存在！");
inline const QString expired = QStringLiteral("该会员已到期，请续费。");
inline const QString expiring = QStringLiteral("该会员快要到期，请及时续费。");
inline const QString expiresToday = QStringLiteral("该会员已经到期，请及时续费。");
inline const QString onLeave = QStringLiteral("该会员今天请假，请假时间");
inline const QString birthday = QStringLiteral(" 该会员今天过生日。");
inline const QString notOpened = QStringLiteral(" 该会员尚未开卡，首次登记日期即为开卡日期。");
inline const QString lockerOverdue = QStringLiteral(" 衣柜已超期，请续费。");
inline const QString noVisitsLeft = QStringLiteral(" 该会员的有效次数已经用完。不能登记！");
inline const QString outsideWindow = QStringLiteral(" 该会员卡不在有效时间段内。不能登记！");
inline const QString cancelled = QStringLiteral("该会员已注销，不能登记！");
inline const QString invalidExpiry = QStringLiteral("该会员的到期日期不是有效日期，请修改会员信息！");
// A leaving swipe: the member's visit is closed; no entry test is shown.
inline const QString left = QStringLiteral("离场登记成功，欢迎下次光临！");
}  // namespace notes

// The values of the member panel, as its labels show them.
struct Panel {
    QString hySn;  // the member on display; empty when none
    QString hy_bh, hy_name, hk_name, skcs, hy_yxcs, hy_jf, hy_zhje, hy_zje, hy_kkrq, hy_jl;
    QString hy_mobile, hy_tele, hy_hjgw, hy_dqrq, hyzt, yg_sn, hs_rq, hy_zcsj, yc_end, yxsd, hy_note;
    QString hy_pic;  // photo file name below the picture folder
};

// Activation of the main window: the parameters as stored now, the daily
// status refresh and, when members swipe on leaving, the visits of earlier
// days still marked in the club marked as left (rows the terminal wrote
// only). Returns the parameters.
db::Parameters activate();
// Marks the terminal's visits of days before today that are still in the
// club as left, without a leaving moment. Returns the rows changed.
int closeEarlierVisits(const QDate &today);

// Members whose card number is the typed one (or contains it when partial is
// on), and every member for the picker.
QList<members::MemberListRow> lookup(const QString &typed, bool partial);
QList<members::MemberListRow> pickerMembers();
QList<members::MemberListRow> filterPicker(const QList<members::MemberListRow> &rows, const QString &text);

// The member's panel as stored now; hySn empty when the member is gone.
Panel readPanel(const QString &hySn, const db::Parameters &params);

// The photo file of the panel, when it names one that exists.
QString photoFile(const Panel &panel);

// The member's visits, newest first, with the in-club state as text (zdzt).
db::Statement visitList(const QString &hySn);

enum class SwipeKind { Refused, Entered, Left };

struct SwipeResult {
    SwipeKind kind = SwipeKind::Refused;
    QString note;  // the note display's text; may be empty
    Panel panel;   // the member as shown after the swipe
    bool ticket = false;  // an entry ticket is due
};

// A swipe of the member at now: with cs_tcsk on, a member in the club
// leaves (never blocked by the entry tests, and shown only the leaving
// text); otherwise the entry tests, and
// an admitted member's visit recorded in one transaction (deduction, card
// opening, longest gap). Refusals write nothing. Throws db::DbError.
SwipeResult swipe(const QString &hySn, const db::Parameters &params, const QDateTime &now);

// ---- entry ticket

// One of the twelve ticket fields: its flag column, its variable and the
// caption of its tick box, in the order the settings dialog shows them.
struct TicketField {
    QString column, variable, caption;
};
const QVector<TicketField> &ticketFields();

struct PrintSettings {
    bool zjdy = false;     // print a ticket after each admitted visit
    int dyj = -1;          // position of the chosen printer, -1 for none
    QString dyzlx;         // paper type "58mm"/"80mm"; empty for none
    QString bt1, bt2, jz1, jz2;
    QMap<QString, bool> flags;  // by flag column
};
// The paper types offered.
QStringList paperTypes();
// The page width in millimetres of a paper type (80 for any other text).
int paperWidthMm(const QString &paperType);

PrintSettings loadPrintSettings();
// Replaces the stored settings, in one transaction.
void savePrintSettings(const PrintSettings &settings);

// The ticket variables of an admitted visit: titles and footers always, each
// field only when its flag is on.
QMap<QString, QString> ticketVariables(const PrintSettings &settings, const Panel &panel, const QString &note);
// Every variable name the ticket template uses.
QStringList ticketVariableNames();

}  // namespace gate
