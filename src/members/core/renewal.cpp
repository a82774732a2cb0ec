/*
 * Computes and saves membership payments. loadPaymentMember and the propose and prompt helpers
 * give the dialog its figures without writing anything. savePayment rereads the member inside a
 * transaction, updates cy_hyxx, adds one cy_hyjfjl row and credits the introducer's points. For an
 * expired card with no PromptAnswer, savePayment returns needsPrompt before any write, and the
 * dialog calls it again with the answer. Dates are "yyyy-MM-dd" texts, and expiry dates are
 * compared as text.
 */
#include "members/core/renewal.h"

#include "db/clock.h"
#include "db/engine.h"
#include "db/routines.h"
#include "db/sql.h"

#include <QSqlQuery>

namespace members {
namespace {

const QString dateFormat = QStringLiteral("yyyy-MM-dd");

QString text(const QSqlQuery &row, const char *column) { return row.value(QLatin1String(column)).toString(); }
int number(const QSqlQuery &row, const char *column) { return row.value(QLatin1String(column)).toInt(); }

// The date of an expiry text plus days, "yyyy-MM-dd"; empty when the text is
// no date.
QString datePlus(const QString &expiry, int days)
{
    // left(10) drops anything after the date, such as a time. A text that is not a date gives "".
    const QDate date = QDate::fromString(expiry.left(10), dateFormat);
    return date.isValid() ? date.addDays(days).toString(dateFormat) : QStringLiteral("");
}

struct TypeGrant {
    // found tells an unknown type apart from a type whose days, visits and price are all zero.
    bool found = false;
    QString name;
    int days = 0;    // hk_ts
    int visits = 0;  // hk_cs
    db::Money price;
};

TypeGrant cardTypeGrant(const QString &typeKey)
{
    TypeGrant grant;
    QSqlQuery row = db::exec(QStringLiteral("select hk_name,hk_ts,hk_cs,hk_sj from cy_hyklx where hk_sn=?"), {typeKey});
    // An unknown key returns found false with every grant at zero.
    if (!row.next()) return grant;
    grant.found = true;
    grant.name = text(row, "hk_name");
    grant.days = number(row, "hk_ts");
    grant.visits = number(row, "hk_cs");
    grant.price = db::Money::fromDb(row.value(QStringLiteral("hk_sj")));
    return grant;
}

}  // namespace

std::optional<PaymentMember> loadPaymentMember(const QString &hySn)
{
    // Inner join: an unknown hySn and a member whose card type row is gone both give nothing.
    QSqlQuery row = db::exec(QStringLiteral("select a.*,b.hk_name,b.hk_sj from cy_hyxx a,cy_hyklx b "
                                            "where a.hk_sn=b.hk_sn and a.hy_sn=?"),
                             {hySn});
    if (!row.next()) return std::nullopt;
    PaymentMember m;
    m.hySn = text(row, "hy_sn");
    m.cardNo = text(row, "hy_bh");
    m.name = text(row, "hy_name");
    m.typeKey = text(row, "hk_sn");
    m.typeName = text(row, "hk_name");
    m.typePrice = db::Money::fromDb(row.value(QStringLiteral("hk_sj")));
    m.balance = db::Money::fromDb(row.value(QStringLiteral("hy_zhje")));
    m.visits = number(row, "hy_yxcs");
    m.days = number(row, "hy_yxts");
    m.opened = text(row, "hy_kkrq");
    m.expiry = text(row, "hy_dqrq");
    // Only a card without an expiry carries its remaining days and visits into a custom renewal.
    // Once an expiry is set, they are replaced.
    if (m.expiry.isEmpty()) {
        m.carriedDays = m.days;
        m.carriedVisits = m.visits;
    }
    return m;
}

bool expiryAfter(const QString &expiry, const QDate &today)
{
    // An expiry equal to today's text is not after today, so a card expiring today counts as
    // expired.
    return !expiry.isEmpty() && expiry > today.toString(dateFormat);
}

bool renewalNeedsPrompt(const QString &expiry, int days, const QDate &today)
{
    // Days of 0 means unlimited days, so there is no date to count. An expiry of yesterday with 30
    // days prompts; an expiry of tomorrow does not and is extended instead.
    return !expiry.isEmpty() && days != 0 && !expiryAfter(expiry, today);
}

TypeProposal proposeByType(const PaymentMember &member, const QString &typeKey, bool upgrade, const QDate &today)
{
    TypeProposal proposal;
    const TypeGrant grant = cardTypeGrant(typeKey);
    proposal.amount = grant.price;
    if (upgrade) {
        // An upgrade charges only the difference. For example, moving from a 500 type to an 800
        // type asks 300. A cheaper type is refused with the amount cleared.
        if (grant.price < member.typePrice) {
            proposal.refusal = QStringLiteral("要更换的等级售价不能低于以前的等级售价！");
            proposal.amount = db::Money();
            return proposal;
        }
        proposal.amount = grant.price - member.typePrice;
    }
    // 0 days shows unlimited. A running card gets the days added to its current expiry. Otherwise
    // the date is unknown until the card opens, so the days are shown counted from opening.
    if (grant.days == 0)
        proposal.expiry = QStringLiteral("不限天数");
    else if (expiryAfter(member.expiry, today))
        proposal.expiry = datePlus(member.expiry, grant.days);
    else
        proposal.expiry = QStringLiteral("开卡%1天后").arg(grant.days);
    proposal.visits = grant.visits;
    return proposal;
}

QString customExpiryText(const PaymentMember &member, int typedDays, const QDate &today)
{
    // carriedDays is nonzero only for a card with no expiry, and such a card never passes
    // expiryAfter. So the carry only shows in the second text: 20 typed plus 10 left gives
    // "开卡30天后".
    if (expiryAfter(member.expiry, today)) return datePlus(member.expiry, typedDays + member.carriedDays);
    return QStringLiteral("开卡%1天后").arg(typedDays + member.carriedDays);
}

QString promptLastExpiry(const QString &expiry, int days) { return datePlus(expiry, days); }

QString promptNewExpiry(int days, bool startNow, const QDate &today)
{
    // With startNow, 30 days gives today + 30. Without it, the date waits for the next check-in.
    if (startNow) return today.addDays(days).toString(dateFormat);
    return QStringLiteral("开卡后第%1天").arg(days);
}

QString customNote(db::Money amount, int days, int visits)
{
    // Trailing zeros and then a bare point are cut from the plain amount: "300.00" becomes "300",
    // and "12.50" becomes "12.5".
    QString plain = amount.toPlain();
    while (plain.endsWith(QLatin1Char('0'))) plain.chop(1);
    if (plain.endsWith(QLatin1Char('.'))) plain.chop(1);
    return QStringLiteral("交费%1元；可用%2天；可用%3次；").arg(plain).arg(days).arg(visits);
}

qint64 introducerPoints(db::Money amount, const QString &perPoint)
{
    bool ok = false;
    // The rate is trimmed. An empty or non-numeric rate gives 0 points before db::pointsEarned is
    // called.
    const qint64 per = perPoint.trimmed().toLongLong(&ok);
    if (!ok) return 0;
    return db::pointsEarned(amount, db::Money::fromInt(per));
}

PaymentResult savePayment(const QString &hySn, const Payment &payment)
{
    PaymentResult result;
    // Today is read once, so every date counted in this save uses the same day.
    const QDate today = db::Clock::today();
    db::Transaction transaction;

    // The new expiry, days and visits are counted from the member as stored
    // now, its row held until the commit.
    QSqlQuery row = db::exec(QStringLiteral("select hy_status,hy_dqrq,hy_yxts,hy_yxcs,hy_fsn,hy_hjgw from cy_hyxx "
                                            "where hy_sn=?")
                                 + db::rowLock(),
                             {hySn});
    // An unknown member returns before any write, with the transaction left uncommitted.
    if (!row.next()) {
        result.refusal = QStringLiteral("没有找到该会员信息！");
        return result;
    }
    const QString expiry = text(row, "hy_dqrq");
    const QString introducer = text(row, "hy_fsn");
    const QString consultant = text(row, "hy_hjgw");
    int status = number(row, "hy_status");

    QString kindText;
    // The typed note is kept; a custom renewal writes it after its own text.
    QString note = db::cleanInputLite(payment.note.trimmed());
    // cleanInputLite can yield a null text. It is replaced by an empty, non-null text before it is
    // bound as xf_note.
    if (note.isNull()) note = QStringLiteral("");
    db::Money discount;
    // A top-up touches only the balance, and coalesce counts a NULL balance as 0. The discount is
    // what was not paid: amount 500 with paid 450 gives 50. status stays as stored.
    if (payment.kind == PaymentKind::TopUp) {
        db::execSql(QStringLiteral("update cy_hyxx set hy_zhje=coalesce(hy_zhje,0)+? where hy_sn=?"),
                    {payment.amount.toDb(), hySn});
        kindText = QStringLiteral("会员交费");
        discount = payment.amount - payment.paid;
    } else {
        const TypeGrant grant = cardTypeGrant(payment.typeKey);
        // Renewals need an existing card type; nothing has been written yet.
        if (!grant.found) {
            result.refusal = QStringLiteral("会员类型必须选择！");
            return result;
        }
        int days = grant.days, visits = grant.visits;
        if (payment.kind == PaymentKind::Custom) {
            // A card without expiry date keeps what it has left on top of
            // what is bought now.
            const bool carries = expiry.isEmpty();
            // For example, 30 typed days on a card with no expiry and 5 days left stores 35. With
            // an expiry, the typed 30 stand alone.
            days = payment.typedDays + (carries ? number(row, "hy_yxts") : 0);
            visits = payment.typedVisits + (carries ? number(row, "hy_yxcs") : 0);
            kindText = QStringLiteral("自定义交费");
            // The generated text comes first and the whole note is cut at 64 characters, so a long
            // typed note loses its end.
            note = (customNote(payment.amount, days, visits) + note).left(64);
        } else {
            kindText = QStringLiteral("交费等级：") + grant.name;
        }

        QString newExpiry = QStringLiteral("");
        bool clearOpening = false;
        if (renewalNeedsPrompt(expiry, days, today)) {
            if (!payment.prompt) {
                // Returning here writes nothing. The caller asks the renewal prompt and calls
                // again with prompt set.
                result.needsPrompt = true;
                result.promptDays = days;
                return result;
            }
            // addToLast adds the days to the old, past expiry. startNow counts from today.
            // Otherwise hy_kkrq is cleared and the expiry stays empty.
            if (payment.prompt->addToLast)
                newExpiry = promptLastExpiry(expiry, days);
            else if (payment.prompt->startNow)
                newExpiry = promptNewExpiry(days, true, today);
            else
                clearOpening = true;  // counted from the next check-in, which opens the card again
        } else if (!expiry.isEmpty() && days != 0) {
            // A running card gets the days added to its expiry. A card without an expiry, or a
            // renewal of 0 days, stores an empty expiry.
            newExpiry = datePlus(expiry, days);
        }
        // Every renewal sets status 0 and replaces the type, days and visits, rather than adding
        // to them, apart from the custom carry above.
        db::execSql(QStringLiteral("update cy_hyxx set hy_status=0,hy_yxts=?,hy_yxcs=?,hk_sn=?,hy_dqrq=?%1 "
                                   "where hy_sn=?")
                        .arg(clearOpening ? QStringLiteral(",hy_kkrq=''") : QString()),
                    {days, visits, payment.typeKey, newExpiry, hySn});
        // The ledger row below records the renewed status; a top-up records the status as stored.
        status = 0;
    }

    // xf_czbz is "X" for a renewal and "" for a top-up. The consultant is the member's stored
    // hy_hjgw. xf_je is the amount, not what was paid.
    db::execSql(QStringLiteral("insert into cy_hyjfjl (hy_sn,xf_rq,xf_je,xf_yhje,xf_zt,xf_ztsm,xf_note,xf_jzfs,"
                               "xf_hjgw,xf_czbz,a_name) values (?,?,?,?,?,?,?,?,?,?,?)"),
                {hySn, db::Clock::nowText(), payment.amount.toDb(), discount.toDb(), status, kindText, note,
                 payment.payMethod, consultant,
                 payment.kind == PaymentKind::TopUp ? QStringLiteral("") : QStringLiteral("X"),
                 payment.operatorName});

    // Points are counted on the amount and added to hy_jf of the member whose running number is in
    // hy_fsn. Without an introducer, or with 0 points, nothing is written.
    const qint64 points = introducerPoints(payment.amount, payment.introducerRate);
    if (!introducer.isEmpty() && points != 0)
        db::execSql(QStringLiteral("update cy_hyxx set hy_jf=coalesce(hy_jf,0)+? where hy_sn=?"),
                    {db::Money::fromInt(points).toDb(), introducer});

    // Every early return above leaves all the writes of this call uncommitted.
    transaction.commit();
    result.saved = true;
    return result;
}

}  // namespace members
