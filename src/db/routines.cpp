#include "db/routines.h"

#include "db/clock.h"
#include "db/engine.h"
#include "db/money.h"
#include "db/sql.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <functional>
#include <optional>

namespace db {
namespace {

// Table and column names are spliced into the SQL text; they always come
// from code, and anything but a plain name is refused.
const QString &requireName(const QString &name)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plainName.match(name).hasMatch()) throw DbError(QStringLiteral("invalid table or column name: ") + name);
    return name;
}

QString text(const QVariant &value) { return value.isNull() ? QString() : value.toString(); }
QString bitTextOrEmpty(const QVariant &value) { return value.isNull() ? QString() : bitText(value); }

const QStringList &rightsColumns()
{
    static const QStringList columns{QStringLiteral("hyxf"), QStringLiteral("hygl"), QStringLiteral("tjbb"),
                                     QStringLiteral("spsz"), QStringLiteral("xtsz")};
    return columns;
}

QString applyReplacements(QString text, bool lite)
{
    // Steps in their order; the five marked steps are left out by the lite form
    // (telephone numbers, names, notes and passwords keep "(", ")", "+", "-", "/").
    struct Step {
        QChar from;
        const char16_t *to;
        bool inLite;
    };
    static const Step steps[] = {
        {u'\'', u"\u2018", true}, {u'?', u"\uFF1F", true}, {u'.', u"\u3002", true},
        {u'*', u"", true},        {u'%', u"\uFF05", true}, {u'!', u"\uFF01", true},
        {u'$', u"\uFFE5", true},  {u'&', u"\uFF06", true}, {u',', u"\uFF0C", true},
        {u'(', u"\uFF08", false}, {u')', u"\uFF09", false}, {u'+', u"\uFF0B", false},
        {u'-', u"\uFF0D", false}, {u'/', u"", false},      {u'@', u"\uFF20", true},
        {u'^', u"", true},        {u'~', u"\uFF5E", true}, {u'`', u"", true},
        {u'"', u"\u201C", true},
    };
    for (const Step &step : steps) {
        if (lite && !step.inLite) continue;
        text.replace(step.from, QString::fromUtf16(step.to));
    }
    return text;
}

// The digits of a running number after its prefix: one to eighteen ASCII
// digits, else empty.
QString numberDigits(const QString &value, const QString &prefix)
{
    const QString digits = value.mid(prefix.size());
    if (digits.isEmpty() || digits.size() > 18) return QString();
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return QString();
    return digits;
}

// The highest number of a column of running numbers (values starting with
// prefix, any case, then digits), read through the column's index from its
// two ends instead of from every row: when the first and the last value in
// the column's order are digits of the same length, the last one is the
// highest. Otherwise (other values among them, or the last one all nines,
// where the next number grows a digit) fullScan reads every row. A longer
// number typed in by hand between the two ends is not seen, but the number
// after the last value keeps its length and follows it, so it is never one
// already taken.
std::optional<qint64> highestRunningNumber(const QString &table, const QString &column, const QString &prefix,
                                           const std::function<std::optional<qint64>()> &fullScan)
{
    static const QRegularExpression plainPrefix(QStringLiteral("^[A-Z]*$"));
    if (!plainPrefix.match(prefix).hasMatch()) return fullScan();
    QString rows = QStringLiteral("%1 <> ''").arg(column);
    if (!prefix.isEmpty()) {
        QString next = prefix;
        next.back() = QChar(next.back().unicode() + 1);
        rows = QStringLiteral("%1 >= '%2' and %1 < '%3'").arg(column, prefix, next);
    }
    const QString end = QStringLiteral("select %1 from %2 where %3 order by %1 %4 limit 1").arg(column, table, rows);
    const QVariant last = scalar(end.arg(QStringLiteral("desc")));
    if (last.isNull()) return std::nullopt;
    const QString top = numberDigits(last.toString(), prefix);
    const QString bottom = numberDigits(scalar(end.arg(QStringLiteral("asc"))).toString(), prefix);
    if (top.isEmpty() || bottom.size() != top.size() || top.count(QLatin1Char('9')) == top.size()) return fullScan();
    return top.toLongLong();
}

}  // namespace

QString cleanInput(const QString &text) { return applyReplacements(text, false); }

QString cleanInputLite(const QString &text) { return applyReplacements(text, true); }

// The numbering routines read the highest number of a column and hand out
// the next one without writing anything. They first reserve the column's
// numbers for the write transaction of the action that stores the new row
// (reserveNumbers), so two desks never obtain the same number, and a call
// outside such a transaction fails.

QString getNextSn(const QString &table, const QString &column)
{
    reserveNumbers(requireName(table), requireName(column));
    const std::optional<qint64> max =
        highestRunningNumber(table, column, QString(), [&] { return highestNumber(table, column); });
    if (!max) return QStringLiteral("100001");
    return QString::number(*max + 1);
}

// The running part of a day is one digit telling how many digits follow
// beyond five, then the count: "010001" to "099999", then "1100000" to
// "1999999", then "21000000" ... Numbers never repeat within a day, and the
// text order of the numbers stays their order of issue.
QString getNextBillNo(const QString &table, const QString &column, const QString &prefix)
{
    reserveNumbers(requireName(table), requireName(column));
    const QString head = prefix + Clock::today().toString(QStringLiteral("yyMMdd"));
    const int headLength = int(head.size());
    // The count follows the head and the marker digit; the marker must be a
    // digit as well.
    const std::optional<qint64> max = highestNumber(
        table, QStringLiteral("substr(%1, %2)").arg(column).arg(headLength + 2),
        QStringLiteral("upper(substr(%1, 1, %2)) = upper(?) and length(%1) > %3 and %4")
            .arg(column)
            .arg(headLength)
            .arg(headLength + 1)
            .arg(allDigits(QStringLiteral("substr(%1, %2)").arg(column).arg(headLength + 1))),
        {head});
    const qint64 count = max ? std::max<qint64>(*max + 1, 10001) : 10001;
    const QString digits = QString::number(count);
    const int marker = int(digits.size()) - 5;
    if (marker > 9) throw DbError(QStringLiteral("今天的单据号已用完，不能再生成新的单据号！"));
    return head + QString::number(marker) + digits;
}

QString getNextCardNo(const QString &table, const QString &column)
{
    reserveNumbers(requireName(table), requireName(column));
    const std::optional<qint64> max = highestRunningNumber(table, column, QStringLiteral("HY"), [&] {
        return highestNumber(table, QStringLiteral("substr(%1, 3)").arg(column),
                             QStringLiteral("upper(substr(%1, 1, 2)) = 'HY'").arg(column));
    });
    if (!max) return QStringLiteral("HY100001");
    return QStringLiteral("HY") + QString::number(*max + 1);
}

// Classes directly under the root get four-digit codes from "1000"; below
// that, a class's code is its parent's code followed by three digits from
// "100". A level that has used up its codes refuses a new class instead of
// handing out a code twice.
QString getNextClassSn(int gcCid)
{
    const QVariant parent = scalar(QStringLiteral("select gc_pid from cy_goodsclass where gc_cid=?"), {gcCid});
    if (parent.isNull()) throw DbError(QStringLiteral("商品类别不存在！"));
    const int parentCid = parent.toInt();

    QString parentCode;
    if (parentCid != 1) {
        QSqlQuery query = exec(QStringLiteral("select gc_sn from cy_goodsclass where gc_cid=?"), {parentCid});
        if (!query.next()) throw DbError(QStringLiteral("上级商品类别不存在！"));
        parentCode = text(query.value(0));
    }

    const QString table = QStringLiteral("cy_goodsclass");
    if (parentCode.isEmpty()) {
        const std::optional<qint64> max =
            highestNumber(table, QStringLiteral("gc_sn"), QStringLiteral("length(gc_sn)=4"));
        const qint64 next = max ? std::max<qint64>(*max + 1, 1000) : 1000;
        if (next > 9999) throw DbError(QStringLiteral("一级类别编码已用完，不能再增加类别！"));
        return QString::number(next);
    }

    const int length = int(parentCode.size());
    const std::optional<qint64> max = highestNumber(table, QStringLiteral("substr(gc_sn, %1)").arg(length + 1),
                                                    QStringLiteral("substr(gc_sn, 1, ?) = ? and length(gc_sn) = ?"),
                                                    {length, parentCode, length + 3});
    const qint64 next = max ? std::max<qint64>(*max + 1, 100) : 100;
    if (next > 999) throw DbError(QStringLiteral("该类别下的子类别编码已用完，不能再增加子类别！"));
    return parentCode + QString::number(next);
}

void setClassCodes(int gcCid)
{
    Transaction transaction;
    reserveNumbers(QStringLiteral("cy_goodsclass"), QStringLiteral("gc_sn"));
    const QString code = getNextClassSn(gcCid);
    const QString name = getScalar(QStringLiteral("select gc_name from cy_goodsclass where gc_cid=?"), {gcCid});
    execSql(QStringLiteral("update cy_goodsclass set gc_jm=?, gc_sn=? where gc_cid=?"),
            {getShortCode(name), code, gcCid});
    transaction.commit();
}

void renameClass(int gcCid, const QString &newName)
{
    db::Transaction transaction;
    execSql(QStringLiteral("update cy_goodsclass set gc_name=?, gc_jm=? where gc_cid=?"),
            {newName, getShortCode(newName), gcCid});
    transaction.commit();
}

qint64 pointsEarned(Money amount, Money perPoint)
{
    if (perPoint <= Money()) return 0;
    return amount.raw() / perPoint.raw();
}

QString getImportField(const QString &caption, const QString &table)
{
    return getScalar(QStringLiteral("select i_fieldid from cy_import where i_tablename=? and i_fieldname=?"),
                     {table, caption});
}

Parameters loadParameters()
{
    Parameters p;

    QSqlQuery company = exec(QStringLiteral("select * from cy_company order by id limit 1"));
    if (company.next()) {
        p.companyName = text(company.value(QStringLiteral("c_name")));
        p.companyTele = text(company.value(QStringLiteral("c_tele")));
        p.companyAddress = text(company.value(QStringLiteral("c_address")));
        p.companyShort = text(company.value(QStringLiteral("c_jc")));
    }

    QSqlQuery settings = exec(QStringLiteral("select * from cy_xtcs order by id limit 1"));
    if (settings.next()) {
        const auto number = [&](const char *column) { return text(settings.value(QLatin1String(column))); };
        const auto bit = [&](const char *column) { return bitTextOrEmpty(settings.value(QLatin1String(column))); };
        p.cs_lkcxs = bit("cs_lkcxs");
        p.cs_mhcx = bit("cs_mhcx");
        p.cs_qcxx = bit("cs_qcxx");
        p.cs_mfje = number("cs_mfje");
        p.cs_jsrjf = number("cs_jsrjf");
        p.cs_dhjf = number("cs_dhjf");
        p.cs_dhts = number("cs_dhts");
        p.cs_srtx = number("cs_srtx");
        p.cs_hytx = number("cs_hytx");
        p.cs_ygtx = number("cs_ygtx");
        const QVariant lateFee = settings.value(QStringLiteral("cs_ygje"));
        p.cs_ygje = lateFee.isNull() ? QString() : Money::fromDb(lateFee).toPlain();
        p.cs_ygky = bit("cs_ygky");
        p.cs_txck = bit("cs_txck");
        p.cs_tcsk = bit("cs_tcsk");
    }

    QSqlQuery backup = exec(QStringLiteral("select * from cy_backup order by id limit 1"));
    if (backup.next()) {
        p.back_sj = backup.value(QStringLiteral("back_sj")).toInt();
        p.back_auto = bitTextOrEmpty(backup.value(QStringLiteral("back_auto")));
        p.back_exit = bitTextOrEmpty(backup.value(QStringLiteral("back_exit")));
        if (p.back_auto == QLatin1String("True")) p.back_auto = QStringLiteral("1");
        if (p.back_exit == QLatin1String("True")) p.back_exit = QStringLiteral("1");
    }

    QSqlQuery print = exec(QStringLiteral("select pp_zjdy from cy_printset order by id limit 1"));
    if (print.next()) p.pp_zjdy = bitTextOrEmpty(print.value(0));

    // The maker's web page for the help links: none is set, so they open the
    // local help page.
    p.homeUrl = QString();
    return p;
}

bool isDateText(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return form.match(text).hasMatch() && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

int refreshStatuses(const Parameters &parameters, const QString &operatorName)
{
    Transaction transaction;
    // Expiry dates are "yyyy-MM-dd": compared with the current moment, a card
    // expiring today is already expired.
    execSql(QStringLiteral("update cy_hyxx set hy_status=1 where hy_dqrq<>'' and hy_dqrq is not null "
                           "and hy_status=0 and hy_dqrq<=?"),
            {Clock::nowText()});
    if (switchOn(parameters.cs_ygky)) {
        const QString today = Clock::todayText();
        execSql(QStringLiteral("update cy_ygxx set yg_zt=0 where yg_sn in "
                               "(select yg_sn from cy_hyxx where yg_sn<>'' and yc_end<=?)"),
                {today});
        execSql(QStringLiteral("update cy_hyxx set yg_sn='', yc_end='' where yg_sn<>'' and yc_end<=?"), {today});
    }
    // Expiry texts that are no date (stored by older imports): few distinct
    // values, each tested here.
    int notDates = 0;
    {
        QSqlQuery expiries = exec(QStringLiteral("select hy_dqrq,count(*) from cy_hyxx where hy_dqrq<>'' "
                                                 "and hy_dqrq is not null group by hy_dqrq"));
        while (expiries.next())
            if (!isDateText(expiries.value(0).toString())) notDates += expiries.value(1).toInt();
    }
    if (notDates > 0 && !operatorName.isEmpty())
        writeLog(operatorName, QStringLiteral("有%1名会员的到期日期不是有效日期，不能登记，请修改会员信息！").arg(notDates));
    transaction.commit();
    return notDates;
}

void clearTempSales(const QString &operatorName)
{
    db::Transaction transaction;
    execSql(QStringLiteral("delete from cy_tempspxf where a_name=?"), {operatorName});
    transaction.commit();
}

bool hasRight(const QString &role, const QString &column, int position)
{
    if (position < 1 || !rightsColumns().contains(column)) return false;
    const QString rights =
        getScalar(QStringLiteral("select %1 from cy_role where r_sn=?").arg(column), {role});
    return position <= rights.size() && rights.at(position - 1) == QLatin1Char('1');
}

void writeLog(const QString &operatorName, const QString &note)
{
    db::Transaction transaction;
    execSql(QStringLiteral("insert into cy_log (log_time, a_name, log_note) values (?, ?, ?)"),
            {Clock::nowText(), operatorName, note});
    transaction.commit();
}

void dropTableIfExists(const QString &table)
{
    // Only a missing table is passed over; a table that cannot be dropped
    // (held by another desk) reports the engine's error.
    Transaction transaction;
    execSql(QStringLiteral("drop table if exists %1").arg(requireName(table)));
    transaction.commit();
}

}  // namespace db
