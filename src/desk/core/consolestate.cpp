/*
 * Fills and keeps the member the console shows: lookup by card number, the selection list's
 * filter, the panel load, the refresh after an action, and the role's console rights. load first
 * clears the state. It then reads in one statement the member joined with its card type, plus
 * counts and latest rows from related tables. From these it derives the panel texts and builds the
 * notes in lMsg in a fixed order, where later assignments replace earlier ones and appends add to
 * them. refresh reloads the same member and carries visitedWhileShown across that clear. console()
 * hands every window the same instance.
 */
#include "desk/core/consolestate.h"

#include "admin/core/rights.h"
#include "desk/core/checkin.h"

#include "db/clock.h"
#include "db/money.h"
#include "db/routines.h"
#include "db/sql.h"
#include "db/trigram.h"
#include "members/core/memberlist.h"
#include "members/core/memberrecords.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

namespace desk {
namespace {

// Reads the column by name as text; a null column gives an empty text.
QString text(const QSqlQuery &query, const char *column) { return query.value(QLatin1String(column)).toString(); }

// A null value stays empty rather than becoming "0", so an unset number shows blank.
QString numberText(const QVariant &value) { return value.isNull() ? QString() : QString::number(value.toLongLong()); }

}  // namespace

QStringList cardNumberForms(const QString &typed)
{
    // The cleanInput form always comes first. The lite form is added only when it differs, so the
    // result has one form when both cleanings agree.
    const QString key = typed.trimmed();
    QStringList forms{db::cleanInput(key)};
    const QString lite = db::cleanInputLite(key);
    if (!forms.contains(lite)) forms.append(lite);
    return forms;
}

QList<MemberListRow> findMembersByCard(const QString &typed, bool partial)
{
    const QStringList forms = cardNumberForms(typed);
    QStringList conditions;
    QVariantList binds;
    QStringList patterns;
    for (const QString &form : forms) {
        // Each form gets one condition: a LIKE with the escape clause on a contains pattern when
        // partial, otherwise an equality. The conditions are joined by "or" below.
        if (partial) {
            conditions << QStringLiteral("a.hy_bh like ?") + db::likeEscape();
            patterns << db::containsPattern(form);
            binds << patterns.last();
        } else {
            conditions << QStringLiteral("a.hy_bh=?");
            binds << form;
        }
    }
    // A part of a number of three characters or more is found through the
    // card number part index; a shorter one (or a file without the index)
    // reads every card number: the card number index is read whole (it is
    // small) and only the members it finds are fetched, instead of every
    // member row in running number order.
    if (partial) {
        // When the trigram helper yields a condition, it is used on its own and the LIKE
        // conditions built above are not sent.
        if (const auto indexed = db::trigram::containsCondition(QStringLiteral("a"), forms, patterns))
            return members::selectionMembersWhere({QStringLiteral(" and ") + indexed->sql, indexed->binds});
    }
    // When partial, the LIKE conditions run in a subquery over cy_hyxx that selects ids, and the
    // member selection keeps those ids. When exact, the parentheses keep the "or" inside the
    // appended "and".
    const QString where = partial ? QStringLiteral("and a.id in (select id from cy_hyxx a where ")
                                        + conditions.join(QLatin1String(" or ")) + QStringLiteral(")")
                                  : QStringLiteral("and (") + conditions.join(QLatin1String(" or ")) + QStringLiteral(")");
    return members::selectionMembersWhere({QLatin1Char(' ') + where, binds});
}

QList<MemberListRow> allMembers() { return members::selectionMembers(); }

QStringList selectionKeys(const QString &text)
{
    const QString key = text.trimmed();
    // A blank text gives no keys, which makes filterMembers return every row.
    if (key.isEmpty()) return {};
    // The trimmed text stays first so that a name or short code is looked for as typed.
    // Card-number forms follow only when they differ, without duplicates.
    QStringList forms{key};
    for (const QString &form : cardNumberForms(key))
        if (!forms.contains(form)) forms.append(form);
    return forms;
}

QList<MemberListRow> filterMembers(const QList<MemberListRow> &rows, const QString &text)
{
    const QStringList forms = selectionKeys(text);
    if (forms.isEmpty()) return rows;
    QList<MemberListRow> kept;
    for (const MemberListRow &row : rows) {
        // A row is kept on the first key that matches any of its four fields; the break stops the
        // same row being added again for another key.
        for (const QString &form : forms) {
            if (row.hy_bh.contains(form, Qt::CaseInsensitive) || row.hy_name.contains(form, Qt::CaseInsensitive)
                || row.hy_sn.contains(form, Qt::CaseInsensitive) || row.hy_jm.contains(form, Qt::CaseInsensitive)) {
                kept.append(row);
                break;
            }
        }
    }
    return kept;
}

QString windowText(const QString &sdlx, const QString &begin, const QString &end, const QString &week)
{
    // Only kind "1" is daily hours; any other kind is written as weekdays.
    if (sdlx == QLatin1String("1")) return begin + QLatin1Char('-') + end;
    static const char *const days[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    QString result;
    // Monday is written without a comma and each later day with one, so "0101000" gives
    // ",星期二,星期四". Characters past the seventh are ignored, and a shorter list reads only the days
    // it has.
    if (week.size() > 0 && week.at(0) == QLatin1Char('1')) result = QString::fromUtf8(days[0]);
    for (int i = 1; i < 7 && i < week.size(); ++i)
        if (week.at(i) == QLatin1Char('1')) result += QLatin1Char(',') + QString::fromUtf8(days[i]);
    return result;
}

ConsoleState &console()
{
    // A function-local static is created on the first call and shared by every caller for the rest
    // of the run.
    static ConsoleState instance;
    return instance;
}

// Assigning a default-constructed state resets every field, including visitedWhileShown and the
// other flags.
void ConsoleState::clear() { *this = ConsoleState(); }

void ConsoleState::removeNote(const QString &note)
{
    // QString::remove removes every occurrence of the note, not only the first.
    lMsg.remove(note);
}

bool ConsoleState::refresh(const db::Parameters &params)
{
    if (!hasMember()) return false;
    // The flag is saved because load clears the whole state first. It is restored only when the
    // load succeeds.
    const bool visited = visitedWhileShown;
    if (!load(curHySn, params)) return false;
    visitedWhileShown = visited;
    // load appends the not-opened note again whenever hy_kkrq is empty, so it is removed here
    // after a visit.
    if (visitedWhileShown) removeNote(notes::notOpened);
    return true;
}

bool ConsoleState::load(const QString &member, const db::Parameters &params)
{
    const QString hySn = member;  // may be curHySn itself, which clear() empties
    clear();
    // The whole panel in one statement (one round trip on a server): the
    // member with the card type, the number of visits and the latest one,
    // today's leave, the kind of the locker's last rental and whether the
    // member has held orders.
    const QString todayText = db::Clock::todayText();
    QSqlQuery row = db::exec(
        QStringLiteral("select a.*,b.hk_name,b.hk_iscs,b.hk_issd,b.hk_sdlx,b.hk_begin,b.hk_end,b.hk_week,"
                       "(select count(*) from cy_hysk v where v.hy_sn=a.hy_sn) as panel_skcs,"
                       "(select v.hs_rq from cy_hysk v where v.hy_sn=a.hy_sn order by v.id desc limit 1) as panel_hs_rq,"
                       "(select q.hq_begin from cy_hyqj q where q.hy_sn=a.hy_sn and q.hq_end>=? and q.hq_begin<=? "
                       "order by q.id limit 1) as panel_hq_begin,"
                       "(select q.hq_end from cy_hyqj q where q.hy_sn=a.hy_sn and q.hq_end>=? and q.hq_begin<=? "
                       "order by q.id limit 1) as panel_hq_end,"
                       "(select c.yc_zyzt from cy_ygczjl c where c.hy_sn=a.hy_sn and c.yg_sn=a.yg_sn "
                       "order by c.id desc limit 1) as panel_yc_zyzt,"
                       "case when exists (select 1 from cy_hygd g where g.hy_sn=a.hy_sn) then 1 else 0 end "
                       "as panel_on_account "
                       "from cy_hyxx a,cy_hyklx b where a.hk_sn=b.hk_sn and a.hy_sn=?"),
        {todayText, todayText, todayText, todayText, hySn});
    // There is no row when the member is missing or its hk_sn matches no card type, because of the
    // inner join. The state then stays cleared.
    if (!row.next()) return false;

    const QDate today = db::Clock::today();

    curHySn = text(row, "hy_sn");
    hy_bh = text(row, "hy_bh");
    hy_name = text(row, "hy_name");
    hk_name = text(row, "hk_name");
    const QVariant status = row.value(QStringLiteral("hy_status"));
    curStatus = numberText(status);
    // Any status but expired (1) or cancelled (2) shows as active.
    hyzt = members::statusText(curStatus == QLatin1String("1") || curStatus == QLatin1String("2") ? curStatus.toInt() : 0);
    curCountsVisits = db::bitText(row.value(QStringLiteral("hk_iscs")));
    curHasWindow = db::bitText(row.value(QStringLiteral("hk_issd")));
    curHkSn = text(row, "hk_sn");
    hy_yxcs = numberText(row.value(QStringLiteral("hy_yxcs")));
    const QVariant balance = row.value(QStringLiteral("hy_zhje"));
    hy_zhje = balance.isNull() ? QString() : db::Money::fromDb(balance).display();
    const QVariant points = row.value(QStringLiteral("hy_jf"));
    hy_jf = points.isNull() ? QString() : db::Money::fromDb(points).toFixed2();
    hy_kkrq = text(row, "hy_kkrq");
    hy_dqrq = text(row, "hy_dqrq");
    hy_jl = text(row, "hy_jl");
    hy_hjgw = text(row, "hy_hjgw");
    yg_sn = text(row, "yg_sn");
    yc_end = text(row, "yc_end");
    hy_mobile = text(row, "hy_mobile");
    hy_tele = text(row, "hy_tele");
    hy_note = text(row, "hy_note");
    // Matches only when hy_sr is stored exactly as today's "MM-dd" text.
    birthday = !text(row, "hy_sr").isEmpty() && text(row, "hy_sr") == today.toString(QStringLiteral("MM-dd"));

    // When the member's latest rental of this locker has yc_zyzt 1, the end date is replaced by
    // the temporary-locker text. The overdue test below excludes that text.
    if (!yg_sn.isEmpty() && numberText(row.value(QStringLiteral("panel_yc_zyzt"))) == QLatin1String("1"))
        yc_end = notes::temporaryLocker;

    skcs = numberText(row.value(QStringLiteral("panel_skcs")));

    windowKind = numberText(row.value(QStringLiteral("hk_sdlx")));
    windowBegin = text(row, "hk_begin");
    windowEnd = text(row, "hk_end");
    windowWeek = text(row, "hk_week");
    // yxsd stays empty for a card type without a usage window.
    if (db::bitOn(row.value(QStringLiteral("hk_issd")))) yxsd = windowText(windowKind, windowBegin, windowEnd, windowWeek);

    hs_rq = text(row, "panel_hs_rq");
    const QVariant total = row.value(QStringLiteral("hy_zje"));
    hy_zje = total.isNull() ? QString() : db::Money::fromDb(total).display();
    hy_zcsj = row.value(QStringLiteral("hy_zcsj")).isNull() ? QStringLiteral("0") : numberText(row.value(QStringLiteral("hy_zcsj")));
    hy_pic = text(row, "hy_pic");
    const QVariant leaveBegin = row.value(QStringLiteral("panel_hq_begin"));
    const QString leaveEnd = text(row, "panel_hq_end");
    onAccount = row.value(QStringLiteral("panel_on_account")).toInt() != 0;
    // Releases the query's result before the notes are built.
    row.finish();

    // Notes: a later "set" replaces the text, an append adds to it.
    if (curStatus == QLatin1String("1")) lMsg = notes::expired;
    if (!hy_dqrq.isEmpty()) {
        // An expiry that is not a date gives no expiry note; the rest is shown.
        const QDate expiry = QDate::fromString(hy_dqrq, QStringLiteral("yyyy-MM-dd"));
        if (expiry.isValid()) {
            const qint64 days = today.daysTo(expiry);
            // params.cs_hytx is taken as a number of days: with 7, an expiry 1 to 7 days ahead
            // sets the expiring note. A past expiry (days < 0) sets nothing here.
            if (days > 0 && days <= params.cs_hytx.toInt()) lMsg = notes::expiring;
            if (days == 0) lMsg = notes::expired;
        }
    }
    if (!leaveBegin.isNull()) {
        leavePeriod = leaveBegin.toString() + QStringLiteral("至") + leaveEnd;
        lMsg = notes::onLeave + leavePeriod;
        curOnLeave = QStringLiteral("1");
    }
    if (birthday) lMsg += notes::birthday;
    if (hy_kkrq.isEmpty()) {
        lMsg += notes::notOpened;
        curNotOpened = QStringLiteral("1");
    }
    // yc_end and today's date are compared as texts, and an end equal to today's text already
    // counts as overdue.
    if (!yg_sn.isEmpty() && !yc_end.isEmpty() && yc_end != notes::temporaryLocker && yc_end <= todayText)
        lMsg += notes::lockerOverdue;
    invalidExpiry = expiryIsInvalid(hy_dqrq);
    // The refusal is preceded by a space only when earlier notes stand before it.
    if (invalidExpiry) lMsg += (lMsg.isEmpty() ? QString() : QStringLiteral(" ")) + refusals::invalidExpiry;

    return true;
}

ConsoleRights consoleRights(const QString &roleSn)
{
    ConsoleRights r;
    using admin::Right;
    // Each right is asked of admin::granted for the role; the photo control reuses the AddMember
    // right.
    const auto has = [&roleSn](Right right) { return admin::granted(roleSn, right); };
    r.add = has(Right::AddMember);
    r.modify = has(Right::ModifyMember);
    r.photo = has(Right::AddMember);
    r.checkIn = has(Right::CheckIn);
    r.sale = has(Right::Sale);
    r.goodsReturn = has(Right::MemberReturn);
    r.payment = has(Right::Payment);
    r.paymentPrint = has(Right::PaymentPrint);
    r.coachingPage = has(Right::Coaching);
    r.eventsPage = has(Right::MemberEvents);
    r.addReminder = has(Right::AddReminder);
    r.modifyReminder = has(Right::ModifyReminder);
    r.deleteReminder = has(Right::DeleteReminder);
    r.addRedemption = has(Right::AddRedemption);
    r.deleteRedemption = has(Right::DeleteRedemption);
    r.lockerRenewal = has(Right::RenewLocker);
    r.chooseCoach = has(Right::ChooseCoach);
    r.clearCoach = has(Right::ClearCoach);
    r.leavePage = has(Right::Leave);
    return r;
}

}  // namespace desk
