/*
 * Creates, edits, lists, cancels, restores, deletes and re-cards members in cy_hyxx, along with
 * their join payment row, the fitness-need list and a staged locker rental. Writers check the form
 * first, then open a db::Transaction, check rights and card-number uniqueness inside it, and
 * commit only at the end, so an early refusal writes nothing. extendNeeds and nextMemberSn call
 * db::reserveNumbers before reading the highest existing number, and createMember calls both
 * inside its transaction. The list statements share listHead and listTail, so filter clauses fall
 * between the join and the ordering.
 */
#include "members/core/memberrecords.h"

#include "db/clock.h"
#include "db/engine.h"
#include "db/routines.h"
#include "admin/core/rights.h"
#include "db/sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace members {
namespace {

// The list's status column spells the status as statusText does.
QString listHead()
{
    // Builds "case when a.hy_status=0 then '…' …" for codes 0 to 2. Any other status matches no
    // branch, and the column is then NULL.
    QString status = QStringLiteral("case");
    for (int code = 0; code <= 2; ++code)
        status += QStringLiteral(" when a.hy_status=%1 then '%2'").arg(code).arg(statusText(code));
    return QStringLiteral("select a.*,b.hk_name,") + status
           + QStringLiteral(" end as status from cy_hyxx a,cy_hyklx b where a.hk_sn=b.hk_sn ");
}
// Newest rows first, by id.
const QString listTail = QStringLiteral(" order by a.id desc");

QString cleanedLite(const QString &text) { return db::cleanInputLite(text.trimmed()); }

// The values written to a member row, every empty text given as '' rather
// than NULL: the dates of a card not opened, a missing birthday or introducer
// are stored as empty texts. (Readers take NULL and '' alike, so rows written
// with NULL before still read the same.)
QVariantList emptyTextsAsText(QVariantList values)
{
    // Only null QStrings are replaced. Empty non-null strings, numbers and other types pass
    // unchanged. For example, the QString() opened date of an unopened card becomes ''.
    for (QVariant &value : values)
        if (value.typeId() == QMetaType::QString && value.toString().isNull()) value = QStringLiteral("");
    return values;
}

// A running number read as a number; 0 when it is not all digits.
qlonglong snValue(const QString &sn)
{
    // "100023" gives 100023, while "A12" and "" give 0. A digit string too long for qlonglong
    // makes toLongLong fail and return 0.
    if (sn.isEmpty()) return 0;
    for (QChar c : sn)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    return sn.toLongLong();
}

// Adds a fitness need the list does not know yet.
void extendNeeds(const QString &need)
{
    const QString text = need.trimmed();
    // A blank need adds nothing and takes no reservation.
    if (text.isEmpty()) return;
    // Held first, so that two desks never both add the same need.
    db::reserveNumbers(QStringLiteral("cy_jsxq"), QStringLiteral("js_sn"));
    // A name that is already listed ends here with nothing written.
    if (db::exists(QStringLiteral("select js_name from cy_jsxq where js_name=?"), {text})) return;
    const QString sn = db::getNextSn(QStringLiteral("cy_jsxq"), QStringLiteral("js_sn"));
    db::execSql(QStringLiteral("insert into cy_jsxq (js_sn,js_name) values (?,?)"), {sn, text});
}

}  // namespace

// These are the codes the writers use: createMember writes 0, cancelMember writes 2, and
// restoreMember writes 0 or 1.
QString statusText(int status)
{
    switch (status) {
    case 0: return QStringLiteral("正常");
    case 1: return QStringLiteral("到期");
    case 2: return QStringLiteral("注销");
    default: return QString();
    }
}

db::Statement memberListStatement(const MemberFilter &filter)
{
    db::Statement s;
    const QString key = db::containsPattern(db::cleanInput(filter.key.trimmed()));
    s.sql = listHead()
            + QStringLiteral(" and (a.hy_bh like ?%1 or a.hy_jm like ?%1 or a.hy_name like ?%1 or a.hy_sn like ?%1) ")
                  .arg(db::likeEscape());
    s.binds << key << key << key << key;
    // Both "-1" and an empty key mean every card type.
    if (filter.typeKey != QLatin1String("-1") && !filter.typeKey.isEmpty()) {
        s.sql += QStringLiteral(" and a.hk_sn=? ");
        s.binds << filter.typeKey;
    }
    // Index 0 means every status; index n filters on status n-1, so index 3 selects status 2.
    if (filter.statusIndex > 0) {
        s.sql += QStringLiteral(" and a.hy_status=? ");
        s.binds << filter.statusIndex - 1;
    }
    s.sql += listTail;
    return s;
}

db::Statement memberListStatement(const db::Statement &criteria)
{
    // criteria.sql is appended right after the head, which ends after the join condition and a
    // space, so it should begin with " and …".
    return db::Statement{listHead() + criteria.sql + listTail, criteria.binds};
}

QString pictureFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/picture"); }

// The result is the largest of 100001, the next number of cy_hyxx, one past the top number of
// every other table with an hy_sn column, and one past every digits-only photo file name. This
// way, numbers of deleted members still found in ledgers or pictures are not handed out again.
QString nextMemberSn(const QString &pictureDir)
{
    db::reserveNumbers(QStringLiteral("cy_hyxx"), QStringLiteral("hy_sn"));
    qlonglong next = 100001;
    const QSqlDatabase connection = db::connection();
    for (const QString &table : connection.tables(QSql::Tables)) {
        // Only tables that carry an hy_sn column are considered.
        if (!connection.record(table).contains(QStringLiteral("hy_sn"))) continue;
        if (table.compare(QLatin1String("cy_hyxx"), Qt::CaseInsensitive) == 0) {
            next = std::max(next, snValue(db::getNextSn(table, QStringLiteral("hy_sn"))));
            continue;
        }
        // The ledgers only keep numbers of members that may since have been
        // deleted. Their highest number is read through the hy_sn index, so
        // adding a member does not read every visit and sale of the club;
        // only a ledger whose highest text is not a number is counted whole.
        const QString top = db::getScalar(
            QStringLiteral("select hy_sn from %1 where hy_sn<>'' order by hy_sn desc limit 1").arg(table));
        const qlonglong topValue = snValue(top);
        // A top of "100230" makes the next number at least 100231.
        next = std::max(next, topValue > 0 ? topValue + 1 : snValue(db::getNextSn(table, QStringLiteral("hy_sn"))));
    }
    // An empty pictureDir means the folder next to the executable. A missing folder adds nothing.
    const QDir pictures(pictureDir.isEmpty() ? pictureFolder() : pictureDir);
    if (pictures.exists()) {
        for (const QFileInfo &file : pictures.entryInfoList(QDir::Files)) {
            // "100500.jpg" raises the next number to at least 100501; "photo.jpg" reads as 0 and
            // is ignored.
            const qlonglong taken = snValue(file.completeBaseName());
            if (taken > 0) next = std::max(next, taken + 1);
        }
    }
    return QString::number(next);
}

QString birthdayText(int month, int day)
{
    // A month or day of zero or less means no birthday, which is later stored as ''.
    if (month <= 0 || day <= 0) return QString();
    // Month 3 and day 7 give "03-07".
    return QStringLiteral("%1-%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

QString checkBirthday(int month, int day)
{
    // A month of zero or less passes whatever the day is. Days are checked only against 1 to 31,
    // so month 2 with day 30 passes.
    if (month > 0 && (month > 12 || day < 1 || day > 31)) return QStringLiteral("生日日期不正确！");
    return QString();
}

QString expiryText(const QDate &join, int days)
{
    // Zero or negative days give no expiry; 30 days give the date 30 days after the join date.
    if (days <= 0) return QString();
    return join.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
}

bool cardNoTaken(const QString &cardNo, const QString &exceptSn)
{
    // An empty exceptSn must still compare as text: a null would match nothing.
    return db::exists(QStringLiteral("select hy_sn from cy_hyxx where lower(hy_bh)=lower(?) and hy_sn<>?"),
                      {cleanedLite(cardNo), exceptSn.isNull() ? QStringLiteral("") : exceptSn});
}

// The new member takes over the rental that the locker choice staged under
// "temp" and the operator: its payment row, the member's key on the rental,
// the locker rented and the member's locker fields. Refused when the locker
// is no longer free (rented meanwhile at another desk) or nothing is staged.
static QString takeStagedLocker(const QString &hySn, const QString &lockerSn, const QString &operatorName)
{
    // Both refusals below return this same text.
    const QString notFree = QStringLiteral("该衣柜不是空闲状态，不能使用！");
    int record = 0;
    QVariant rent, deposit;
    QString end;
    {
        // Takes and locks the operator's newest staged row for this locker; older staged rows for
        // the same pair are left alone.
        QSqlQuery q = db::exec(QStringLiteral("select id,yc_zj,yc_yj,yc_end from cy_ygczjl where hy_sn='temp' and "
                                              "a_name=? and yg_sn=? order by id desc limit 1")
                                   + db::rowLock(),
                               {operatorName, lockerSn});
        if (!q.next()) return notFree;
        record = q.value(0).toInt();
        rent = q.value(1);
        deposit = q.value(2);
        end = q.value(3).toString();
    }
    // The yg_zt=0 condition makes this a claim: it changes one row only while the locker is still
    // free.
    if (db::execSql(QStringLiteral("update cy_ygxx set yg_zt=1 where yg_sn=? and yg_zt=0"), {lockerSn}) != 1)
        return notFree;
    // The payment row uses the rent and deposit that were staged.
    db::execSql(QStringLiteral("insert into cy_ygjf (yg_sn,yj_rq,yj_zj,yj_yj,a_name,hy_sn) values (?,?,?,?,?,?)"),
                {lockerSn, db::Clock::nowText(), rent, deposit, operatorName, hySn});
    // Moves the staged row from 'temp' to the new member.
    db::execSql(QStringLiteral("update cy_ygczjl set hy_sn=? where id=?"), {hySn, record});
    db::execSql(QStringLiteral("update cy_hyxx set yg_sn=?,yc_end=? where hy_sn=?"), {lockerSn, end, hySn});
    return QString();
}

CreateResult createMember(const MemberData &m)
{
    CreateResult result;
    // The form checks run before the transaction; card-number uniqueness needs the database and is
    // checked inside it.
    if (m.cardNo.trimmed().isEmpty()) {
        result.message = QStringLiteral("会员卡号必须填写！");
        return result;
    }
    if (m.password.trimmed() != m.confirm.trimmed()) {
        result.message = QStringLiteral("两次密码输入不一致！");
        return result;
    }
    if (m.name.trimmed().isEmpty()) {
        result.message = QStringLiteral("会员名称必须填写！");
        return result;
    }
    if (m.typeKey.isEmpty()) {
        result.message = QStringLiteral("会员类型必须选择！");
        return result;
    }
    result.message = checkBirthday(m.birthMonth, m.birthDay);
    if (!result.message.isEmpty()) return result;

    db::Transaction transaction;
    result.message = admin::refusalFor(m.operatorName, admin::Right::AddMember);
    if (!result.message.isEmpty()) return result;
    if (cardNoTaken(m.cardNo)) {
        result.message = QStringLiteral("会员卡号不能重复！");
        return result;
    }
    // Runs inside the same transaction, so a later refusal also undoes the added need.
    extendNeeds(m.need);
    const QString hySn = nextMemberSn();
    const QString cardNo = cleanedLite(m.cardNo);
    const QString name = cleanedLite(m.name);
    const QString join = m.joinDate.toString(QStringLiteral("yyyy-MM-dd"));
    // An unopened card gets null dates, which emptyTextsAsText stores as ''.
    const QString opened = m.openCard ? join : QString();
    const QString expiry = m.openCard ? expiryText(m.joinDate, m.days) : QString();
    const db::Money zero;
    // The literals fix hy_status at 0, yg_sn and yc_end at '' (takeStagedLocker may fill them
    // later), and hy_xfcs and hy_zcsj at 0.
    const QString insert =
        QStringLiteral("insert into cy_hyxx (hy_sn,hy_bh,hy_name,hy_mm,hy_note,hy_jm,hk_sn,hy_tele,hy_mobile,"
                       "hy_jrrq,hy_fsn,hy_sex,hy_status,hy_kkrq,hy_dqrq,hy_sr,hy_yxcs,hy_yxts,hy_jl,hy_hjgw,"
                       "js_name,yg_sn,yc_end,hy_jsr,hy_pic,hy_ye,hy_zje,hy_jf,hy_zhje,hy_xfcs,hy_zcsj) "
                       "values (?,?,?,?,?,?,?,?,?,?,?,?,0,?,?,?,?,?,?,?,?,'','',?,?,?,?,?,?,0,0)");
    // The order must match the column list, skipping the literal columns. The QString() is hy_pic,
    // and the four zero amounts are hy_ye, hy_zje, hy_jf and hy_zhje.
    const QVariantList row = emptyTextsAsText({hySn,
                                               cardNo,
                                               name,
                                               cleanedLite(m.password),
                                               cleanedLite(m.note),
                                               db::getShortCode(name),
                                               m.typeKey,
                                               db::cleanInputLite(m.tele),
                                               db::cleanInputLite(m.mobile),
                                               join,
                                               m.introducerSn,
                                               m.sex,
                                               opened,
                                               expiry,
                                               birthdayText(m.birthMonth, m.birthDay),
                                               m.visits,
                                               m.days,
                                               m.coach.trimmed(),
                                               m.consultant.trimmed(),
                                               m.need.trimmed(),
                                               db::cleanInputLite(m.introducerName),
                                               QString(),
                                               zero.toDb(),
                                               zero.toDb(),
                                               zero.toDb(),
                                               zero.toDb()});
    db::execSql(insert, row);
    db::writeLog(m.operatorName, QStringLiteral("新添加会员：") + cardNo);
    // The join payment is marked xf_czbz 'K', and loadMember reads it back as the join price and
    // payment method.
    db::execSql(QStringLiteral("insert into cy_hyjfjl (hy_sn,xf_rq,xf_je,xf_yhje,xf_zt,xf_ztsm,xf_note,xf_jzfs,a_name,"
                               "xf_hjgw,xf_czbz) values (?,?,?,?,0,?,?,?,?,?,'K')"),
                {hySn,
                 db::Clock::nowText(),
                 m.price.toDb(),
                 zero.toDb(),
                 QStringLiteral("续费等级：") + m.typeName,
                 QStringLiteral("添加会员时续费;有效次数:") + QString::number(m.visits) + QStringLiteral("有效天数:")
                     + QString::number(m.days),
                 m.payMethod,
                 m.operatorName,
                 m.consultant.trimmed()});
    if (!m.lockerSn.isEmpty()) {
        // A locker refusal returns before the commit, so the member row, the log entry and the
        // payment row are all discarded.
        result.message = takeStagedLocker(hySn, m.lockerSn, m.operatorName);
        if (!result.message.isEmpty()) return result;
    }
    transaction.commit();
    // hySn is set only on success, so every refusal leaves it empty.
    result.hySn = hySn;
    return result;
}

QString modifyMember(const QString &hySn, const MemberEdit &edit)
{
    const MemberData &m = edit.data;
    if (m.password.trimmed() != m.confirm.trimmed()) return QStringLiteral("两次密码输入不一致！");
    if (m.name.trimmed().isEmpty()) return QStringLiteral("会员名称必须填写！");
    const QString birthday = checkBirthday(m.birthMonth, m.birthDay);
    if (!birthday.isEmpty()) return birthday;

    db::Transaction transaction;
    extendNeeds(m.need);
    const QString name = cleanedLite(m.name);
    // The card number, card type, status and card dates are not in this update.
    QString sql = QStringLiteral("update cy_hyxx set hy_name=?,hy_jm=?,hy_mm=?,hy_tele=?,hy_mobile=?,hy_jrrq=?,hy_note=?,"
                                 "hy_fsn=?,hy_sex=?,hy_sr=?,hy_jl=?,hy_hjgw=?,js_name=?,hy_jsr=?");
    QVariantList binds{name,
                       db::getShortCode(name),
                       cleanedLite(m.password),
                       db::cleanInputLite(m.tele),
                       db::cleanInputLite(m.mobile),
                       m.joinDate.toString(QStringLiteral("yyyy-MM-dd")),
                       cleanedLite(m.note),
                       m.introducerSn,
                       m.sex,
                       birthdayText(m.birthMonth, m.birthDay),
                       m.coach.trimmed(),
                       m.consultant.trimmed(),
                       m.need.trimmed(),
                       db::cleanInputLite(m.introducerName)};
    // An empty photo keeps the stored picture.
    if (!m.photo.isEmpty()) {
        sql += QStringLiteral(",hy_pic=?");
        binds << m.photo;
    }
    sql += QStringLiteral(" where hy_sn=?");
    binds << hySn;
    db::execSql(sql, emptyTextsAsText(binds));
    // Counts change only while the card is unopened and the stored counts still equal the ones
    // shown. Otherwise this matches no row, and the rest of the edit still commits.
    if (edit.countsEditable && (m.visits != edit.visitsShown || m.days != edit.daysShown)) {
        db::execSql(QStringLiteral("update cy_hyxx set hy_yxcs=?,hy_yxts=? where hy_sn=? "
                                   "and coalesce(hy_kkrq,'')='' and coalesce(hy_dqrq,'')='' "
                                   "and coalesce(hy_yxcs,0)=? and coalesce(hy_yxts,0)=?"),
                    {m.visits, m.days, hySn, edit.visitsShown, edit.daysShown});
    }
    transaction.commit();
    return QString();
}

QVariantMap loadMember(const QString &hySn)
{
    QVariantMap row;
    // The left join still loads a member whose card type is missing, with hk_name NULL. No member
    // gives an empty map.
    QSqlQuery q = db::exec(QStringLiteral("select a.*,b.hk_name from cy_hyxx a left join cy_hyklx b "
                                          "on a.hk_sn=b.hk_sn where a.hy_sn=?"),
                           {hySn});
    if (!q.next()) return row;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) row.insert(r.fieldName(i), q.value(i));
    QSqlQuery pay = db::exec(QStringLiteral("select xf_je,xf_jzfs from cy_hyjfjl where xf_czbz='K' and hy_sn=? "
                                            "order by id"),
                             {hySn});
    // Only the first 'K' row by id is used.
    if (pay.next()) {
        row.insert(QStringLiteral("xf_je"), pay.value(0));
        row.insert(QStringLiteral("xf_jzfs"), pay.value(1));
    }
    return row;
}

void cancelMember(int id)
{
    db::Transaction transaction;
    // Sets status 2.
    db::execSql(QStringLiteral("update cy_hyxx set hy_status=2 where id=?"), {id});
    transaction.commit();
}

void restoreMember(int id)
{
    db::Transaction transaction;
    // Status becomes 1 when an expiry is stored and not after now, otherwise 0. Only a member
    // whose status is 2 changes.
    db::execSql(QStringLiteral("update cy_hyxx set hy_status=case when hy_dqrq<>'' and hy_dqrq is not null "
                               "and hy_dqrq<=? then 1 else 0 end where id=? and hy_status=2"),
                {db::Clock::nowText(), id});
    transaction.commit();
}

void deleteMember(const QString &hySn)
{
    db::Transaction transaction;
    // The member's payment rows are removed before the member row. Rows in other tables that carry
    // this hy_sn remain, and nextMemberSn counts them.
    db::execSql(QStringLiteral("delete from cy_hyjfjl where hy_sn=?"), {hySn});
    db::execSql(QStringLiteral("delete from cy_hyxx where hy_sn=?"), {hySn});
    transaction.commit();
}

QString changeCard(const QString &hySn, const CardChange &c)
{
    if (c.newCardNo.trimmed().isEmpty()) return QStringLiteral("会员编号必须填写！");
    if (c.newPassword.trimmed() != c.confirm.trimmed()) return QStringLiteral("两次密码输入不一致！");

    db::Transaction transaction;
    // The old card number logged is the one replaced: the row is held until the commit.
    QSqlQuery q =
        db::exec(QStringLiteral("select hy_bh,hy_name,hy_mm from cy_hyxx where hy_sn=?") + db::rowLock(), {hySn});
    if (!q.next()) return QStringLiteral("该会员不存在！");
    const QString oldCardNo = q.value(0).toString();
    const QString name = q.value(1).toString();
    const QString stored = q.value(2).toString();  // NULL reads as empty
    // Both sides are cleaned the same way, so a NULL stored password matches an empty old
    // password.
    if (cleanedLite(c.oldPassword) != cleanedLite(stored)) return QStringLiteral("旧卡密码不正确！");
    // Passing hySn as exceptSn lets the member keep its own number.
    if (cardNoTaken(c.newCardNo, hySn)) return QStringLiteral("会员卡号不能重复！");

    const QString cardNo = cleanedLite(c.newCardNo);
    // The replacement record is written before the update, with the old number read under the
    // lock.
    db::execSql(QStringLiteral("insert into cy_hybk (hy_sn,hy_oldbh,hy_bh,hy_name,hb_rq,hb_bz,a_name) "
                               "values (?,?,?,?,?,'补卡',?)"),
                {hySn, oldCardNo, cardNo, name, db::Clock::todayText(), c.operatorName});
    db::execSql(QStringLiteral("update cy_hyxx set hy_bh=?,hy_mm=? where hy_sn=?"),
                emptyTextsAsText({cardNo, cleanedLite(c.newPassword), hySn}));
    transaction.commit();
    return QString();
}

}  // namespace members
