/*
 * Serves a gate terminal from the same member data the desk console reads. activate loads the
 * parameters, refreshes statuses and, when cs_tcsk is on, closes visits left open on earlier days.
 * swipe loads a desk::ConsoleState, runs the desk admission tests on facts taken from it, and
 * builds the notes and the panel. It then records either a leaving, when cs_tcsk is on and an open
 * visit exists, or a new visit. Visits live in cy_hysk, where hs_zt 0 means still in the club and
 * 1 means left. The entry ticket's settings are kept as the single row of cy_printset and turned
 * into template variables for printing.
 */
#include "gate/core/terminal.h"

#include "db/clock.h"
#include "db/engine.h"
#include "db/money.h"
#include "db/routines.h"
#include "desk/core/checkin.h"
#include "desk/core/consolestate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlQuery>

namespace gate {
namespace {

// With yyyy-MM-dd, text order equals date order, which the locker and earlier-visit comparisons
// rely on.
const QString dateFormat = QStringLiteral("yyyy-MM-dd");
const QString momentFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// A null value gives an empty text; any other value is shown as an integer.
QString numberText(const QVariant &value) { return value.isNull() ? QString() : QString::number(value.toLongLong()); }

// The notes of a swipe, in the order the terminal collects them: a later
// "set" replaces the text, an append adds to it. The refusals of the
// check-in tests that have notes of their own come last.
QString swipeNotes(const desk::ConsoleState &state, const desk::AdmissionTests &tests, const db::Parameters &params,
                   const QDate &today)
{
    QString note;
    // Status "1" starts the note as expired; later checks may replace it.
    if (state.curStatus == QLatin1String("1")) note = notes::expired;
    if (!state.hy_dqrq.isEmpty()) {
        const QDate expiry = QDate::fromString(state.hy_dqrq, dateFormat);
        if (expiry.isValid()) {
            // Days from today until expiry; past dates are negative and add no note here.
            const qint64 days = today.daysTo(expiry);
            // Expiring when 1 to cs_hytx days remain; with cs_hytx 7, an expiry 3 days away notes
            // expiring, 0 days notes expiresToday.
            if (days > 0 && days <= params.cs_hytx.toInt()) note = notes::expiring;
            if (days == 0) note = notes::expiresToday;
        }
    }
    // Being on leave replaces any expiry note and names the leave period.
    if (!state.leavePeriod.isEmpty()) note = notes::onLeave + state.leavePeriod;
    // Birthday, not-opened and overdue notes are appended with no separator.
    if (state.birthday) note += notes::birthday;
    if (state.hy_kkrq.isEmpty()) note += notes::notOpened;
    // A locker is overdue when its end date is on or before today; temporary lockers have no date
    // and are skipped.
    if (!state.yg_sn.isEmpty() && !state.yc_end.isEmpty() && state.yc_end != desk::notes::temporaryLocker
        && state.yc_end <= today.toString(dateFormat))
        note += notes::lockerOverdue;
    // A refusal of its own for a cancelled card and for an expiry that is
    // no date, after the notes above.
    const auto appendRefusal = [&note](const QString &text) {
        // A space separates the refusal from earlier text only when there is earlier text.
        note += (note.isEmpty() ? QString() : QStringLiteral(" ")) + text;
    };
    if (state.curStatus == QLatin1String("2")) appendRefusal(notes::cancelled);
    // The admission tests' own notes are appended directly.
    if (tests.noVisitsLeft) note += notes::noVisitsLeft;
    if (tests.outsideWindow) note += notes::outsideWindow;
    if (tests.invalidExpiry) appendRefusal(notes::invalidExpiry);
    return note;
}

Panel panelOf(const desk::ConsoleState &state)
{
    Panel p;
    // The member id comes from curHySn; every other field is copied under the same name.
    p.hySn = state.curHySn;
    p.hy_bh = state.hy_bh;
    p.hy_name = state.hy_name;
    p.hk_name = state.hk_name;
    p.skcs = state.skcs;
    p.hy_yxcs = state.hy_yxcs;
    p.hy_jf = state.hy_jf;
    p.hy_zhje = state.hy_zhje;
    p.hy_kkrq = state.hy_kkrq;
    p.hy_jl = state.hy_jl;
    p.hy_mobile = state.hy_mobile;
    p.hy_tele = state.hy_tele;
    p.hy_hjgw = state.hy_hjgw;
    p.hy_dqrq = state.hy_dqrq;
    p.hyzt = state.hyzt;
    p.yg_sn = state.yg_sn;
    p.hs_rq = state.hs_rq;
    p.yc_end = state.yc_end;
    p.yxsd = state.yxsd;
    p.hy_note = state.hy_note;
    p.hy_zje = state.hy_zje;
    p.hy_zcsj = state.hy_zcsj;
    p.hy_pic = state.hy_pic;
    return p;
}

// The admission facts of the member as the panel just read them: the same
// row, not read a second time.
desk::CheckinFacts factsOf(const desk::ConsoleState &state)
{
    desk::CheckinFacts facts;
    // found is always true, since callers build facts only from a state that loaded.
    facts.found = true;
    facts.hySn = state.curHySn;
    facts.status = state.curStatus;
    facts.expiry = state.hy_dqrq;
    facts.opened = state.hy_kkrq;
    // An empty remaining-visit count becomes a null value.
    facts.visitsLeft = state.hy_yxcs.isEmpty() ? QVariant() : QVariant(state.hy_yxcs);
    // The state holds these flags as text: "True" for the two switches, "1" for leave.
    facts.countsVisits = state.curCountsVisits == QLatin1String("True");
    facts.hasWindow = state.curHasWindow == QLatin1String("True");
    facts.windowKind = state.windowKind;
    facts.windowBegin = state.windowBegin;
    facts.windowEnd = state.windowEnd;
    facts.windowWeek = state.windowWeek;
    facts.onLeave = state.curOnLeave == QLatin1String("1");
    facts.leavePeriod = state.leavePeriod;
    return facts;
}

// The leaving swipe: the member's visit of today still in the club becomes
// left at now. Visits of earlier days are closed first, so a visit left open
// yesterday never turns today's swipe into a leaving.
bool recordLeaving(const QString &hySn, const QDateTime &now)
{
    // The lookup and the update run in one transaction.
    db::Transaction transaction;
    closeEarlierVisits(now.date());
    // The newest visit still open for the member, with db::rowLock() appended to the query.
    const QString id = db::getScalar(QStringLiteral("select id from cy_hysk where hs_zt=0 and hy_sn=? "
                                                    "order by id desc limit 1")
                                         + db::rowLock(),
                                     {hySn});
    // With no open visit the swipe is not a leaving; the transaction is still committed.
    if (id.isEmpty()) {
        transaction.commit();
        return false;
    }
    // hs_zt=0 is repeated, so a visit closed meanwhile updates no row and the swipe is not counted
    // as a leaving.
    const int changed = db::execSql(QStringLiteral("update cy_hysk set hs_zt=1,hs_rq2=? where id=? and hs_zt=0"),
                                    {now.toString(momentFormat), id.toLongLong()});
    transaction.commit();
    return changed > 0;
}

}  // namespace

db::Parameters activate()
{
    const db::Parameters params = db::loadParameters();
    // Statuses are refreshed before the terminal takes its first swipe.
    db::refreshStatuses(params);
    // With cs_tcsk on, visits left open before today are closed at start.
    if (db::switchOn(params.cs_tcsk)) closeEarlierVisits(db::Clock::today());
    return params;
}

int closeEarlierVisits(const QDate &today)
{
    db::Transaction transaction;
    // Closes every open visit dated before today, comparing hs_rq as text; returns the number of
    // rows changed.
    const int result = db::execSql(QStringLiteral("update cy_hysk set hs_zt=1 where hs_zt=0 and hs_rq<?"),
                                   {today.toString(dateFormat)});
    transaction.commit();
    return result;
}

QList<members::MemberListRow> lookup(const QString &typed, bool partial)
{
    return desk::findMembersByCard(typed, partial);
}

QList<members::MemberListRow> pickerMembers() { return desk::allMembers(); }

QList<members::MemberListRow> filterPicker(const QList<members::MemberListRow> &rows, const QString &text)
{
    return desk::filterMembers(rows, text);
}

Panel readPanel(const QString &hySn, const db::Parameters &params)
{
    desk::ConsoleState state;
    // An unknown member gives an empty Panel.
    if (!state.load(hySn, params)) return Panel();
    return panelOf(state);
}

QString photoFile(const Panel &panel)
{
    if (panel.hy_pic.isEmpty()) return QString();
    // Photos are looked up in the picture folder beside the executable; the path is returned only
    // if that file exists.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/picture/") + panel.hy_pic;
    return QFileInfo(path).isFile() ? path : QString();
}

db::Statement visitList(const QString &hySn)
{
    // Newest visit first; zdzt turns hs_zt 0 and 1 into the in-club and left captions.
    return {QStringLiteral("select id,hy_sn,hs_rq,hs_rq2,hs_jl,hs_zt,hs_chain,hs_gly,"
                           "case when hs_zt=0 then '在店' when hs_zt=1 then '离场' end as zdzt "
                           "from cy_hysk where hy_sn=? order by id desc"),
            {hySn}};
}

SwipeResult swipe(const QString &hySn, const db::Parameters &params, const QDateTime &now)
{
    SwipeResult result;
    desk::ConsoleState state;
    if (!state.load(hySn, params)) {
        // An unknown card gives only the not-found note, with an empty panel.
        result.note = notes::notFound;
        return result;
    }
    const desk::CheckinFacts facts = factsOf(state);
    const desk::AdmissionTests tests = desk::testAdmission(facts, now);
    // The notes are worked out before anything is recorded.
    result.note = swipeNotes(state, tests, params, now.date());
    result.panel = panelOf(state);

    // A leaving is checked before admission, so a member in the club can leave even when entry
    // would be refused.
    if (db::switchOn(params.cs_tcsk) && recordLeaving(hySn, now)) {
        result.kind = SwipeKind::Left;
        result.note = notes::left;
        // The panel is re-read after leaving; if the reload fails, the earlier panel stays.
        if (state.load(hySn, params)) result.panel = panelOf(state);
        return result;
    }
    // A refused swipe returns with its notes and records nothing.
    if (!tests.admitted()) return result;

    // The visit carries the member's coach from the console state.
    const desk::VisitResult visit = desk::recordVisit({hySn, state.hy_jl, QVariant(0)}, now);
    if (!visit.recorded) {
        // Another desk or terminal took the card's last visit, or changed
        // its expiry, meanwhile.
        if (visit.refusal == desk::refusals::invalidExpiry) result.note += QLatin1Char(' ') + notes::invalidExpiry;
        else if (!visit.refusal.isEmpty()) result.note += notes::noVisitsLeft;
        return result;
    }
    result.kind = SwipeKind::Entered;
    // Whether to print a ticket follows the pp_zjdy parameter.
    result.ticket = db::switchOn(params.pp_zjdy);
    // The panel after the visit: the values the visit changed, as stored now.
    QSqlQuery after = db::exec(QStringLiteral("select hy_yxcs,hy_kkrq,hy_dqrq,hy_zcsj from cy_hyxx where hy_sn=?"),
                               {hySn});
    if (after.next()) {
        result.panel.hy_yxcs = numberText(after.value(0));
        result.panel.hy_kkrq = after.value(1).toString();
        result.panel.hy_dqrq = after.value(2).toString();
        // A null hy_zcsj is shown as "0".
        result.panel.hy_zcsj = after.value(3).isNull() ? QStringLiteral("0") : numberText(after.value(3));
    }
    // The swipe count is raised here by one, not read back from the database.
    result.panel.skcs = QString::number(result.panel.skcs.toLongLong() + 1);
    // "上次来访" keeps the visit before this one.
    result.panel.hs_rq = visit.previous;
    return result;
}

// ---- entry ticket

const QVector<TicketField> &ticketFields()
{
    // Each field lists its settings column, its template variable and its caption; the list is
    // built once.
    static const QVector<TicketField> fields{
        {QStringLiteral("pp_hykh"), QStringLiteral("hykh"), QStringLiteral("会员卡号")},
        {QStringLiteral("pp_hyxm"), QStringLiteral("hyxm"), QStringLiteral("会员姓名")},
        {QStringLiteral("pp_hylx"), QStringLiteral("hylx"), QStringLiteral("会员类型")},
        {QStringLiteral("pp_ljsk"), QStringLiteral("ljsk"), QStringLiteral("累计刷卡")},
        {QStringLiteral("pp_ljxf"), QStringLiteral("ljxf"), QStringLiteral("累计消费")},
        {QStringLiteral("pp_knye"), QStringLiteral("knye"), QStringLiteral("卡内余额")},
        {QStringLiteral("pp_hyjf"), QStringLiteral("hyjf"), QStringLiteral("会员积分")},
        {QStringLiteral("pp_sycs"), QStringLiteral("sycs"), QStringLiteral("剩余次数")},
        {QStringLiteral("pp_ygbh"), QStringLiteral("ygbh"), QStringLiteral("衣柜编号")},
        {QStringLiteral("pp_dqrq"), QStringLiteral("dqrq"), QStringLiteral("到期日期")},
        {QStringLiteral("pp_txnr"), QStringLiteral("txnr"), QStringLiteral("提醒内容")},
        {QStringLiteral("pp_jsjl"), QStringLiteral("jsjl"), QStringLiteral("健身教练")},
    };
    return fields;
}

QStringList paperTypes() { return {QStringLiteral("58mm"), QStringLiteral("80mm")}; }

// Any paper type other than "58mm" is printed 80 mm wide.
int paperWidthMm(const QString &paperType) { return paperType == QLatin1String("58mm") ? 58 : 80; }

PrintSettings loadPrintSettings()
{
    PrintSettings s;
    // Every field flag starts off, so a missing row or column leaves that field unprinted.
    for (const TicketField &field : ticketFields()) s.flags.insert(field.column, false);
    QSqlQuery row = db::exec(QStringLiteral("select * from cy_printset order by id limit 1"));
    // With no settings row, the defaults are returned.
    if (!row.next()) return s;
    s.zjdy = db::bitOn(row.value(QStringLiteral("pp_zjdy")));
    const QVariant printer = row.value(QStringLiteral("pp_dyj"));
    // A null printer becomes -1.
    s.dyj = printer.isNull() ? -1 : printer.toInt();
    s.dyzlx = row.value(QStringLiteral("pp_dyzlx")).toString();
    s.bt1 = row.value(QStringLiteral("pp_bt1")).toString();
    s.bt2 = row.value(QStringLiteral("pp_bt2")).toString();
    s.jz1 = row.value(QStringLiteral("pp_jz1")).toString();
    s.jz2 = row.value(QStringLiteral("pp_jz2")).toString();
    for (const TicketField &field : ticketFields()) s.flags[field.column] = db::bitOn(row.value(field.column));
    return s;
}

void savePrintSettings(const PrintSettings &s)
{
    QStringList columns{QStringLiteral("pp_zjdy"), QStringLiteral("pp_dyj"), QStringLiteral("pp_dyzlx"),
                        QStringLiteral("pp_bt1"),  QStringLiteral("pp_bt2"), QStringLiteral("pp_jz1"),
                        QStringLiteral("pp_jz2")};
    // binds must stay parallel to columns; the titles and footers are trimmed.
    QVariantList binds{db::bit(s.zjdy), s.dyj, s.dyzlx, s.bt1.trimmed(), s.bt2.trimmed(), s.jz1.trimmed(),
                       s.jz2.trimmed()};
    for (const TicketField &field : ticketFields()) {
        columns << field.column;
        binds << db::bit(s.flags.value(field.column));
    }
    QStringList marks;
    // One placeholder per column.
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    db::Transaction transaction;
    // Delete and insert run in one transaction, so the table keeps exactly one row.
    db::execSql(QStringLiteral("delete from cy_printset"));
    db::execSql(QStringLiteral("insert into cy_printset (") + columns.join(QLatin1Char(',')) + QStringLiteral(") values (")
                    + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                binds);
    transaction.commit();
}

QMap<QString, QString> ticketVariables(const PrintSettings &s, const Panel &panel, const QString &note)
{
    // Titles and footers are always present; field values are added only for flags that are set.
    QMap<QString, QString> vars{{QStringLiteral("bt1"), s.bt1},
                                {QStringLiteral("bt2"), s.bt2},
                                {QStringLiteral("jz1"), s.jz1},
                                {QStringLiteral("jz2"), s.jz2}};
    const QMap<QString, QString> values{
        {QStringLiteral("hykh"), panel.hy_bh},   {QStringLiteral("hyxm"), panel.hy_name},
        {QStringLiteral("hylx"), panel.hk_name}, {QStringLiteral("ljsk"), panel.skcs},
        {QStringLiteral("ljxf"), panel.hy_zje},  {QStringLiteral("knye"), panel.hy_zhje},
        {QStringLiteral("hyjf"), panel.hy_jf},   {QStringLiteral("sycs"), panel.hy_yxcs},
        {QStringLiteral("ygbh"), panel.yg_sn},   {QStringLiteral("dqrq"), panel.hy_dqrq},
        {QStringLiteral("txnr"), note},          {QStringLiteral("jsjl"), panel.hy_jl}};
    for (const TicketField &field : ticketFields())
        if (s.flags.value(field.column)) vars.insert(field.variable, values.value(field.variable));
    return vars;
}

QStringList ticketVariableNames()
{
    // Every name that a template may use, regardless of the flags.
    QStringList names{QStringLiteral("bt1"), QStringLiteral("bt2"), QStringLiteral("jz1"), QStringLiteral("jz2")};
    for (const TicketField &field : ticketFields()) names << field.variable;
    return names;
}

}  // namespace gate
