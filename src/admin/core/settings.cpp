/*
 * Loads and saves the one-row settings tables (company, system parameters, receipt printing) and
 * runs the data clean-up and full initialisation. Loads read the first row by id through column
 * names. Parameter and print saves delete the table and insert one new row in one transaction. The
 * company save updates first and inserts only when no row was changed. Typed boxes are trimmed,
 * and whole numbers that fail to parse become 0.
 */
#include "admin/core/settings.h"

#include "admin/core/operators.h"
#include "db/money.h"
#include "db/routines.h"
#include "db/schema.h"
#include "db/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace admin {
namespace {

// Trims before cleanInputLite, so leading and trailing spaces never reach the stored text.
QString cleaned(const QString &typed) { return db::cleanInputLite(typed.trimmed()); }

// A whole-number box: its digits, 0 when empty.
int wholeNumber(const QString &typed)
{
    // toInt fails on an empty box, a non-digit or an overflowing value, and every failure gives 0:
    // "12 " gives 12, while "abc" and "" give 0.
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Columns are looked up by name, so the column order of "select *" does not matter.
QString field(const QSqlQuery &q, const char *name) { return q.value(QString::fromLatin1(name)).toString(); }
bool bitField(const QSqlQuery &q, const char *name) { return db::bitOn(q.value(QString::fromLatin1(name))); }

}  // namespace

CompanyInfo loadCompany()
{
    CompanyInfo info;
    // Only the first row by id is read; an empty table leaves every field of info empty.
    QSqlQuery q = db::exec(QStringLiteral("select * from cy_company order by id"));
    if (q.next()) {
        info.name = field(q, "c_name");
        info.shortName = field(q, "c_jc");
        info.tele = field(q, "c_tele");
        info.address = field(q, "c_address");
    }
    return info;
}

QString saveCompany(const CompanyInfo &typed)
{
    // Only the full and short names are required; tele and address may stay empty.
    if (typed.name.trimmed().isEmpty() || typed.shortName.trimmed().isEmpty())
        return QStringLiteral("公司信息必须填写！");
    const QVariantList values{cleaned(typed.name), cleaned(typed.shortName), cleaned(typed.tele),
                              cleaned(typed.address)};
    db::Transaction t;
    // The update has no where clause, so it rewrites every row; a count of 0 is taken to mean the
    // table has no row yet.
    const int changed =
        db::execSql(QStringLiteral("update cy_company set c_name=?,c_jc=?,c_tele=?,c_address=?"), values);
    if (changed == 0) {
        // The new c_sn comes first, then the four cleaned values, matching the insert's column
        // order.
        QVariantList row{db::getNextSn(QStringLiteral("cy_company"), QStringLiteral("c_sn"))};
        row += values;
        db::execSql(QStringLiteral("insert into cy_company (c_sn,c_name,c_jc,c_tele,c_address) values (?,?,?,?,?)"),
                    row);
    }
    t.commit();
    return QString();
}

QString moneyBoxText(const QVariant &stored)
{
    // Trailing zeros are cut only when there is a point, so "100" stays "100" while "12.50" gives
    // "12.5" and "3.00" becomes "3." and then "3".
    QString text = db::Money::fromDb(stored).toPlain();
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    return text;
}

SystemParameters loadSystemParameters()
{
    SystemParameters p;
    QSqlQuery q = db::exec(QStringLiteral("select * from cy_xtcs order by id"));
    // With no row the defaults stand: every switch false and every box empty.
    if (!q.next()) return p;
    p.mhcx = bitField(q, "cs_mhcx");
    p.qcxx = bitField(q, "cs_qcxx");
    p.tcsk = bitField(q, "cs_tcsk");
    p.lkcxs = bitField(q, "cs_lkcxs");
    p.ygky = bitField(q, "cs_ygky");
    p.txck = bitField(q, "cs_txck");
    p.mfje = field(q, "cs_mfje");
    p.jsrjf = field(q, "cs_jsrjf");
    p.dhjf = field(q, "cs_dhjf");
    p.dhts = field(q, "cs_dhts");
    p.srtx = field(q, "cs_srtx");
    p.hytx = field(q, "cs_hytx");
    p.ygtx = field(q, "cs_ygtx");
    p.ygje = moneyBoxText(q.value(QStringLiteral("cs_ygje")));
    return p;
}

void saveSystemParameters(const SystemParameters &v)
{
    // An empty or unparsable late-fee box stores a default-constructed db::Money.
    const db::Money lateFee = db::Money::parse(v.ygje).value_or(db::Money());
    db::Transaction t;
    // Deleting first leaves exactly one parameter row after commit.
    db::execSql(QStringLiteral("delete from cy_xtcs"));
    // The binds follow this column list, not the struct's field order, so a change to either must
    // keep each value paired with its column.
    db::execSql(QStringLiteral("insert into cy_xtcs (cs_mfje,cs_lkcxs,cs_jsrjf,cs_dhjf,cs_dhts,cs_mhcx,cs_qcxx,"
                               "cs_srtx,cs_hytx,cs_ygtx,cs_ygky,cs_ygje,cs_txck,cs_tcsk) "
                               "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {wholeNumber(v.mfje), db::bit(v.lkcxs), wholeNumber(v.jsrjf), wholeNumber(v.dhjf),
                 wholeNumber(v.dhts), db::bit(v.mhcx), db::bit(v.qcxx), wholeNumber(v.srtx), wholeNumber(v.hytx),
                 wholeNumber(v.ygtx), db::bit(v.ygky), lateFee.toDb(), db::bit(v.txck), db::bit(v.tcsk)});
    t.commit();
}

bool loadPrintSettings(PrintSettings &out)
{
    QSqlQuery q = db::exec(QStringLiteral("select * from cy_print order by id"));
    // On false, out is left as the caller passed it.
    if (!q.next()) return false;
    out.dyxp = bitField(q, "pp_dyxp");
    out.dyfs = q.value(QStringLiteral("pp_dyfs")).toInt();
    // pp_dyj is stored as text; it is trimmed and converted, and text that is not a number gives
    // 0.
    out.dyj = field(q, "pp_dyj").trimmed().toInt();
    out.bt1 = field(q, "pp_bt1");
    out.bt2 = field(q, "pp_bt2");
    out.jz1 = field(q, "pp_jz1");
    out.jz2 = field(q, "pp_jz2");
    out.khs = field(q, "pp_khs");
    out.fs = field(q, "pp_fs");
    return true;
}

void savePrintSettings(const PrintSettings &v)
{
    QString khs = v.khs.trimmed();
    // Empty boxes fall back to "5" blank lines and "1" copy, as the header states.
    if (khs.isEmpty()) khs = QStringLiteral("5");
    QString fs = v.fs.trimmed();
    if (fs.isEmpty()) fs = QStringLiteral("1");
    db::Transaction t;
    db::execSql(QStringLiteral("delete from cy_print"));
    // The captions are stored trimmed, and dyj is written as text with negatives clamped: -1
    // becomes "0".
    db::execSql(QStringLiteral("insert into cy_print (pp_dyxp,pp_bt1,pp_bt2,pp_jz1,pp_jz2,pp_khs,pp_fs,pp_dyfs,pp_dyj) "
                               "values (?,?,?,?,?,?,?,?,?)"),
                {db::bit(v.dyxp), v.bt1.trimmed(), v.bt2.trimmed(), v.jz1.trimmed(), v.jz2.trimmed(), khs, fs,
                 v.dyfs, QString::number(qMax(v.dyj, 0))});
    t.commit();
}

const QList<CleanupChoice> &cleanupChoices()
{
    // Built once; runCleanup works by index, so the order here is what the caller's ticked indexes
    // refer to. Index 12 (chk13) has no table.
    static const QList<CleanupChoice> choices = {
        {QStringLiteral("chk01"), QStringLiteral("所有会员信息"), QStringLiteral("cy_hyxx")},
        {QStringLiteral("chk02"), QStringLiteral("会员充值记录"), QStringLiteral("cy_hyjfjl")},
        {QStringLiteral("chk03"), QStringLiteral("会员登记记录"), QStringLiteral("cy_hysk")},
        {QStringLiteral("chk04"), QStringLiteral("会员事件提醒"), QStringLiteral("cy_tx")},
        {QStringLiteral("chk05"), QStringLiteral("会员请假"), QStringLiteral("cy_hyqj")},
        {QStringLiteral("chk06"), QStringLiteral("会员消费记录"), QStringLiteral("cy_hyxf")},
        {QStringLiteral("chk07"), QStringLiteral("购买私教记录"), QStringLiteral("cy_sjjl")},
        {QStringLiteral("chk08"), QStringLiteral("私教消费记录"), QStringLiteral("cy_sjxf")},
        {QStringLiteral("chk09"), QStringLiteral("兑换商品记录"), QStringLiteral("cy_dhsp")},
        {QStringLiteral("chk10"), QStringLiteral("会员挂帐"), QStringLiteral("cy_hygd")},
        {QStringLiteral("chk11"), QStringLiteral("衣柜出租记录"), QStringLiteral("cy_ygczjl")},
        {QStringLiteral("chk12"), QStringLiteral("所有商品信息"), QStringLiteral("cy_goods")},
        {QStringLiteral("chk13"), QStringLiteral("商品库存清零"), QString()},
        {QStringLiteral("chk14"), QStringLiteral("商品进退货信息"), QStringLiteral("cy_jhd")},
        {QStringLiteral("chk15"), QStringLiteral("会员类型"), QStringLiteral("cy_hyklx")},
        {QStringLiteral("chk16"), QStringLiteral("衣柜信息"), QStringLiteral("cy_ygxx")},
        {QStringLiteral("chk17"), QStringLiteral("员工信息"), QStringLiteral("cy_user")},
    };
    return choices;
}

void runCleanup(const QList<int> &ticked)
{
    const QList<CleanupChoice> &choices = cleanupChoices();
    db::Transaction t;
    for (int i = 0; i < choices.size(); ++i) {
        // Choices run in this list's order whatever the order of ticked. Duplicate indexes run
        // once, and out-of-range indexes are ignored.
        if (!ticked.contains(i)) continue;
        // An empty table means zeroing g_kc on every cy_goods row rather than rebuilding a table.
        if (choices[i].table.isEmpty())
            db::execSql(QStringLiteral("update cy_goods set g_kc=0"));
        else
            db::recreateTable(choices[i].table);
    }
    t.commit();
}

QString initialiseRefusal(const QString &operatorName)
{
    // An exact, case-sensitive comparison with adminOperatorName.
    if (operatorName != adminOperatorName) return QStringLiteral("必须是admin用户才能进行此操作！");
    return QString();
}

void initialiseAll()
{
    // No refusal test happens here; initialiseRefusal is a separate call.
    db::initialiseDatabase();
}

}  // namespace admin
