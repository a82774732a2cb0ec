/*
 * Reads and writes member card types in cy_hyklx. It loads one type by id or by number, lists
 * them, saves a new or changed type after checks, and deletes a type that no member holds.
 * readCardType maps a selected row to CardType and decodes the week text that weekText writes, one
 * '1' or '0' per day. Saving and deleting run inside a db::Transaction, and every refusal returns
 * before commit() is reached.
 */
#include "members/core/cardtypes.h"

#include "db/routines.h"
#include "db/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace members {

// Seven flags become seven characters in array order; with only the first and last on, the result
// is "1000001".
QString weekText(const std::array<bool, 7> &days)
{
    QString text;
    for (bool on : days) text += on ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

namespace {

// The card type of the first row of a "select * from cy_hyklx ..." query.
std::optional<CardType> readCardType(QSqlQuery &q)
{
    // When no row matches, the result is nullopt, so a missing id or number yields no card type.
    if (!q.next()) return std::nullopt;
    const QSqlRecord r = q.record();
    CardType t;
    // Each column is looked up by name in the record, so the order of the select * columns does
    // not matter.
    t.id = q.value(r.indexOf(QStringLiteral("id"))).toInt();
    t.sn = q.value(r.indexOf(QStringLiteral("hk_sn"))).toString();
    t.name = q.value(r.indexOf(QStringLiteral("hk_name"))).toString();
    t.visits = q.value(r.indexOf(QStringLiteral("hk_cs"))).toInt();
    t.days = q.value(r.indexOf(QStringLiteral("hk_ts"))).toInt();
    t.price = db::Money::fromDb(q.value(r.indexOf(QStringLiteral("hk_sj"))));
    t.discount = db::Money::fromDb(q.value(r.indexOf(QStringLiteral("hk_dzl"))));
    t.hasWindow = db::bitOn(q.value(r.indexOf(QStringLiteral("hk_issd"))));
    // Any window type other than "1" counts as weekly; saveCardType writes 2 for weekly and 1
    // otherwise.
    t.weekly = q.value(r.indexOf(QStringLiteral("hk_sdlx"))).toString() != QLatin1String("1");
    t.begin = q.value(r.indexOf(QStringLiteral("hk_begin"))).toString();
    t.end = q.value(r.indexOf(QStringLiteral("hk_end"))).toString();
    const QString week = q.value(r.indexOf(QStringLiteral("hk_week"))).toString();
    // A week text shorter than seven characters leaves the missing days off; "11" turns on only
    // the first two days.
    for (int i = 0; i < 7; ++i) t.weekdays[i] = i < week.size() && week.at(i) == QLatin1Char('1');
    return t;
}

}  // namespace

std::optional<CardType> loadCardType(int id)
{
    QSqlQuery q = db::exec(QStringLiteral("select * from cy_hyklx where id=?"), {id});
    return readCardType(q);
}

std::optional<CardType> findCardType(const QString &sn)
{
    // The number must match exactly here; when several rows share it, the one with the lowest id
    // is returned.
    QSqlQuery q = db::exec(QStringLiteral("select * from cy_hyklx where hk_sn=? order by id"), {sn});
    return readCardType(q);
}

db::Statement cardTypeListQuery() { return {QStringLiteral("select * from cy_hyklx order by id"), {}}; }

QList<db::KeyText> cardTypeItems()
{
    return db::keyTexts(QStringLiteral("select hk_sn,hk_name from cy_hyklx order by id"));
}

CardTypeSave saveCardType(const CardType &input, int modifyId)
{
    CardTypeSave result;
    // The checks run in order, and only the first failure is reported in message; nothing is
    // written in that case.
    if (input.sn.trimmed().isEmpty()) {
        result.message = QStringLiteral("类型编号必须填写！");
        return result;
    }
    if (input.name.trimmed().isEmpty()) {
        result.message = QStringLiteral("类型名称必须填写！");
        return result;
    }
    const QString sn = db::cleanInput(input.sn.trimmed());
    const QString name = db::cleanInput(input.name.trimmed());
    // A discount that is not above a default Money() is refused.
    if (input.discount <= db::Money()) {
        result.message = QStringLiteral("会员折扣必须大于0！");
        return result;
    }

    // A weekly window stores only the week text and clears begin and end. Any other type keeps
    // begin and end as given and stores an empty week, even when there is no window.
    const bool weekly = input.hasWindow && input.weekly;
    const QString begin = weekly ? QString() : input.begin;
    const QString end = weekly ? QString() : input.end;
    const QString week = weekly ? weekText(input.weekdays) : QString();
    // The order of these values matches the column lists of both the insert and the update.
    // hk_iscs and hk_ists are on only when visits or days are above 0.
    const QVariantList values{sn,
                              name,
                              input.visits,
                              input.days,
                              input.price.toDb(),
                              input.discount.toDb(),
                              db::bit(input.hasWindow),
                              weekly ? 2 : 1,
                              begin,
                              end,
                              week,
                              db::bit(input.visits > 0),
                              db::bit(input.days > 0)};

    db::Transaction transaction;
    if (modifyId == 0) {
        // Numbers are compared without case, so "VIP" and "vip" clash.
        if (db::exists(QStringLiteral("select hk_sn from cy_hyklx where lower(hk_sn)=lower(?)"), {sn})) {
            result.message = QStringLiteral("类型编号已存在，请重新填写！");
            return result;
        }
        QSqlQuery q = db::exec(QStringLiteral("insert into cy_hyklx (hk_sn,hk_name,hk_cs,hk_ts,hk_sj,hk_dzl,hk_issd,"
                                              "hk_sdlx,hk_begin,hk_end,hk_week,hk_iscs,hk_ists) "
                                              "values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                               values);
        result.id = q.lastInsertId().toInt();
    } else {
        // The row being modified is left out, so it may keep its own number.
        if (db::exists(QStringLiteral("select hk_sn from cy_hyklx where lower(hk_sn)=lower(?) and id<>?"),
                       {sn, modifyId})) {
            result.message = QStringLiteral("类型编号不能重复，请重新填写！");
            return result;
        }
        QVariantList binds = values;
        binds << modifyId;
        db::execSql(QStringLiteral("update cy_hyklx set hk_sn=?,hk_name=?,hk_cs=?,hk_ts=?,hk_sj=?,hk_dzl=?,hk_issd=?,"
                                   "hk_sdlx=?,hk_begin=?,hk_end=?,hk_week=?,hk_iscs=?,hk_ists=? where id=?"),
                    binds);
        result.id = modifyId;
    }
    transaction.commit();
    return result;
}

QString deleteCardType(int id)
{
    db::Transaction transaction;
    // The number is read inside the same transaction. Any member holding it, in any letter case,
    // blocks the delete.
    const QString sn = db::getScalar(QStringLiteral("select hk_sn from cy_hyklx where id=?"), {id});
    if (db::exists(QStringLiteral("select hy_sn from cy_hyxx where lower(hk_sn)=lower(?)"), {sn}))
        return QStringLiteral("该会员卡类型已有会员使用，不能删除！");
    db::execSql(QStringLiteral("delete from cy_hyklx where id=?"), {id});
    transaction.commit();
    // An empty text means the card type was deleted.
    return QString();
}

}  // namespace members
