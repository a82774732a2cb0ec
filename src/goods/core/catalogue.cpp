/*
 * Database access for goods classes, goods and units, all through the db helpers with bound
 * values. Classes form a tree through gc_pid, and each child's code begins with its parent's code.
 * Goods point at a class by code, so a prefix match on gc_sn covers a whole branch. Writes run
 * inside a db::Transaction that is committed only at the end, so every early return leaves it
 * uncommitted. Refusals come back as message text, with empty text meaning success, and delete
 * functions repeat their check inside their own transaction.
 */
#include "goods/core/catalogue.h"

#include "db/engine.h"
#include "db/routines.h"
#include "db/sql.h"

#include <QSqlQuery>

namespace goods {

using db::Money;

namespace {

// Empty text is false; otherwise every character must be an ASCII digit. "1011" passes and "10a1"
// fails.
bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return !text.isEmpty();
}

// Reads columns by position, so it depends on the select lists in loadClasses and findClass
// keeping this order.
GoodsClass readClass(const QSqlQuery &query)
{
    GoodsClass c;
    c.cid = query.value(0).toInt();
    c.pid = query.value(1).toInt();
    c.sn = query.value(2).toString();
    c.name = query.value(3).toString();
    c.jm = query.value(4).toString();
    return c;
}

}  // namespace

QList<GoodsClass> loadClasses()
{
    QList<GoodsClass> classes;
    QSqlQuery query = db::exec(QStringLiteral("select gc_cid,gc_pid,gc_sn,gc_name,gc_jm from cy_goodsclass order by id"));
    while (query.next()) classes << readClass(query);
    return classes;
}

GoodsClass findClass(int cid)
{
    QSqlQuery query =
        db::exec(QStringLiteral("select gc_cid,gc_pid,gc_sn,gc_name,gc_jm from cy_goodsclass where gc_cid=?"), {cid});
    // No row gives a default class with cid 0, which callers test for.
    return query.next() ? readClass(query) : GoodsClass();
}

ClassCreation createClass(int parentCid)
{
    ClassCreation creation;
    const GoodsClass parent = findClass(parentCid);
    // An unknown parent gives cid 0 with no refusal: nothing is created and nothing is shown.
    if (parent.cid == 0) return creation;

    db::Transaction transaction;
    // The node number is the next one as well: held like a running number.
    db::reserveNumbers(QStringLiteral("cy_goodsclass"), QStringLiteral("gc_cid"));
    // The highest key plus one: keys 1 to 7 give 8, and an empty table gives 1.
    const int cid = db::scalar(QStringLiteral("select coalesce(max(gc_cid),0)+1 from cy_goodsclass")).toInt();
    db::execSql(QStringLiteral("insert into cy_goodsclass (gc_cid,gc_pid,gc_name) values (?,?,?)"),
                {cid, parent.cid, msg::newClassName()});
    try {
        // setClassCodes may throw DbError. It is caught here and turned into a refusal, and the
        // transaction is left uncommitted.
        db::setClassCodes(cid);
    } catch (const db::DbError &e) {
        // No free code is left under the parent (or the row could not get
        // one): nothing is created.
        creation.refusal = e.message();
        return creation;  // rolled back
    }
    const QString code = db::getScalar(QStringLiteral("select gc_sn from cy_goodsclass where gc_cid=?"), {cid});
    // Four digits under the root, the parent's code and three digits below
    // it; past the last free code the numbering would overflow or repeat.
    const int expectedLength = parent.isRoot() ? 4 : parent.sn.length() + 3;
    // Exactly one row with the code means the new row alone holds it.
    const bool fresh =
        db::scalar(QStringLiteral("select count(*) from cy_goodsclass where gc_sn=?"), {code}).toInt() == 1;
    // Under the root parent a code such as "1013" is accepted. Under parent "1011" it must look
    // like "1011004", seven digits beginning with "1011".
    if (code.length() != expectedLength || !allDigits(code) || !code.startsWith(parent.sn) || !fresh) {
        creation.refusal = msg::classCodesUsedUp();
        return creation;  // rolled back
    }
    transaction.commit();
    creation.cid = cid;
    return creation;
}

bool renameClass(int cid, const QString &name)
{
    const QString trimmed = name.trimmed();
    // Whitespace-only names are refused before the database is touched.
    if (trimmed.isEmpty()) return false;
    db::renameClass(cid, trimmed);
    return true;
}

ClassDeleteCheck checkClassDelete(int cid, bool guardBuiltIn)
{
    ClassDeleteCheck check;
    const GoodsClass c = findClass(cid);
    // An unknown class or the root keeps both defaults: not deletable, no refusal text.
    if (c.cid == 0 || c.isRoot()) return check;
    if (guardBuiltIn && (c.sn == QLatin1String("1011") || c.sn == QLatin1String("1012"))) {
        check.refusal = msg::builtInClass();
        return check;
    }
    // The prefix match covers goods of the class and of every class below it: sn "1011" matches
    // goods in "1011" and "1011002".
    if (db::exists(QStringLiteral("select g_sn from cy_goods where substr(gc_sn,1,?)=? limit 1"), {c.sn.length(), c.sn})) {
        check.refusal = msg::classHasGoods();
        return check;
    }
    check.deletable = true;
    return check;
}

QString removeClassBranch(int cid, bool guardBuiltIn)
{
    db::Transaction transaction;
    // Checked inside the transaction, so the check and the deletes see the same rows.
    const ClassDeleteCheck check = checkClassDelete(cid, guardBuiltIn);
    if (!check.deletable) return check.refusal;
    const QList<GoodsClass> classes = loadClasses();
    QList<int> branch{cid};
    // The branch grows while it is walked, and each member's children are appended. cid 5 with
    // children 8 and 9, where 9 has child 12, gives [5, 8, 9, 12]. The contains test keeps a key
    // from being added twice.
    for (int i = 0; i < branch.size(); ++i)
        for (const GoodsClass &c : classes)
            if (c.pid == branch[i] && !branch.contains(c.cid)) branch << c.cid;
    for (int member : branch) db::execSql(QStringLiteral("delete from cy_goodsclass where gc_cid=?"), {member});
    transaction.commit();
    return QString();
}

QString findClassByPrefix(const QString &text)
{
    // Empty text returns empty without a query.
    if (text.isEmpty()) return QString();
    const QString pattern = db::prefixPattern(text);
    // gc_pid<>0 leaves out the root; ordering by id returns the earliest created match.
    return db::getScalar(QStringLiteral("select gc_name from cy_goodsclass where (gc_jm like ?%1 "
                                        "or gc_name like ?%1) and gc_pid<>0 order by id limit 1")
                             .arg(db::likeEscape()),
                         {pattern, pattern});
}

namespace {

// "(a.g_jm like ? or a.g_name like ? or a.g_sn like ?)" with the key bound
// three times; empty when the trimmed key is empty.
QString keyCondition(const QString &prefix, const QString &key, QVariantList &binds)
{
    const QString k = key.trimmed();
    if (k.isEmpty()) return QString();
    const QString pattern = db::containsPattern(k);
    binds << pattern << pattern << pattern;
    return QStringLiteral(" and (%1g_jm like ?%2 or %1g_name like ?%2 or %1g_sn like ?%2)").arg(prefix, db::likeEscape());
}

}  // namespace

db::Statement goodsListQuery(bool showDisabled, const QString &classSn, const QString &key)
{
    // Goods hang under a class; the root has no code, so the built-in item
    // without a class is never listed.
    db::Statement q;
    q.sql = QStringLiteral("select a.*,b.gc_name from cy_goods a,cy_goodsclass b where a.gc_sn=b.gc_sn and b.gc_pid<>0");
    if (!showDisabled) q.sql += QStringLiteral(" and a.g_jy=0");
    if (!classSn.isEmpty()) {
        // Two binds, the code's length and the code, in placeholder order.
        q.sql += QStringLiteral(" and substr(a.gc_sn,1,?)=?");
        q.binds << classSn.length() << classSn;
    }
    // The key's three binds are appended after the class binds, matching the order of their
    // placeholders in the text.
    q.sql += keyCondition(QStringLiteral("a."), key, q.binds);
    q.sql += QStringLiteral(" order by a.id");
    return q;
}

db::Statement salePickerQuery(const QString &key)
{
    db::Statement q;
    q.sql = QStringLiteral("select id,g_sn,g_name,g_jm,g_kc,dw_name,g_sj,g_rgfw from cy_goods "
                           "where g_sn<>'000000' and g_jy=0");
    q.sql += keyCondition(QString(), key, q.binds);
    q.sql += QStringLiteral(" order by g_sn");
    return q;
}

QString saveGoods(const GoodsInput &input)
{
    if (input.className.trimmed().isEmpty()) return msg::classNameMissing();
    if (input.code.trimmed().isEmpty()) return msg::codeMissing();
    if (input.name.trimmed().isEmpty()) return msg::nameMissing();
    // The "增加新单位..." combo entry counts as no unit.
    if (input.unit.isEmpty() || input.unit == msg::newUnitItem()) return msg::unitMissing();

    // Cleaning may remove characters; what is left must still be a code and a name.
    const QString code = db::cleanInput(input.code.trimmed());
    const QString name = db::cleanInput(input.name.trimmed());
    // Checked again after cleaning, which may have removed every character.
    if (code.trimmed().isEmpty()) return msg::codeMissing();
    if (name.trimmed().isEmpty()) return msg::nameMissing();
    const QString shortCode = db::getShortCode(name);
    const QString remark = db::cleanInput(input.remark.trimmed());

    // Goods without stock have no purchase price and no stock; only they
    // can need service; only redeemable goods carry points.
    const Money purchasePrice = input.stocked ? input.purchasePrice : Money();
    const Money stock = input.stocked ? input.stock : Money();
    const bool service = !input.stocked && input.service;
    const Money points = input.redeemable ? input.points : Money();

    db::Transaction transaction;
    // A new row needs both a free name and a free code. A modified row checks only its code
    // against other rows.
    if (input.id == 0) {
        if (db::exists(QStringLiteral("select g_name from cy_goods where g_name=?"), {name})) return msg::nameTaken();
        if (db::exists(QStringLiteral("select g_sn from cy_goods where g_sn=?"), {code})) return msg::codeTaken();
        // New goods start with g_jy 0 (enabled) and with g_cbj set to the purchase price; the
        // update leaves g_cbj and g_jy as they are.
        db::execSql(QStringLiteral("insert into cy_goods (g_sn,g_name,gc_sn,gc_cid,g_jm,dw_name,g_jrkc,g_jj,g_sj,g_kc,"
                                   "g_cbj,g_dhsp,g_dhjf,g_rgfw,g_bz,g_xspl,g_cgpl,g_jy,g_zdzk) "
                                   "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,0,0)"),
                    {code, name, input.classSn, input.classCid, shortCode, input.unit, db::bit(input.stocked),
                     purchasePrice.toDb(), input.salePrice.toDb(), stock.toDb(), purchasePrice.toDb(),
                     db::bit(input.redeemable), points.toDb(), db::bit(service), remark});
    } else {
        if (db::exists(QStringLiteral("select g_sn from cy_goods where g_sn=? and id<>?"), {code, input.id}))
            return msg::codeTakenOnModify();
        db::execSql(QStringLiteral("update cy_goods set g_sn=?,g_name=?,gc_sn=?,gc_cid=?,g_jm=?,dw_name=?,g_jrkc=?,"
                                   "g_jj=?,g_sj=?,g_kc=?,g_dhsp=?,g_dhjf=?,g_rgfw=?,g_bz=? where id=?"),
                    {code, name, input.classSn, input.classCid, shortCode, input.unit, db::bit(input.stocked),
                     purchasePrice.toDb(), input.salePrice.toDb(), stock.toDb(), db::bit(input.redeemable),
                     points.toDb(), db::bit(service), remark, input.id});
    }
    transaction.commit();
    return QString();
}

QString goodsDeleteRefusal(const QString &gSn)
{
    // Only rows in cy_jhd count as use of the goods.
    return db::exists(QStringLiteral("select g_sn from cy_jhd where g_sn=?"), {gSn}) ? msg::goodsInUse() : QString();
}

QString deleteGoods(const QString &gSn)
{
    db::Transaction transaction;
    // The check is repeated inside the delete's transaction.
    const QString refusal = goodsDeleteRefusal(gSn);
    if (!refusal.isEmpty()) return refusal;
    db::execSql(QStringLiteral("delete from cy_goods where g_sn=?"), {gSn});
    transaction.commit();
    return QString();
}

void setGoodsDisabled(qint64 id, bool disabled)
{
    db::Transaction transaction;
    db::execSql(QStringLiteral("update cy_goods set g_jy=? where id=?"), {db::bit(disabled), id});
    transaction.commit();
}

bool goodsDisabled(qint64 id)
{
    return db::bitOn(db::scalar(QStringLiteral("select g_jy from cy_goods where id=?"), {id}));
}

QString addUnit(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return msg::unitNameMissing();
    const QString cleaned = db::cleanInput(trimmed);
    // Checked again after cleaning, as in saveGoods.
    if (cleaned.trimmed().isEmpty()) return msg::unitNameMissing();
    db::Transaction transaction;
    // Duplicates are judged by the cleaned name.
    if (db::exists(QStringLiteral("select dw_name from cy_dw where dw_name=?"), {cleaned})) return msg::unitNameTaken();
    db::execSql(QStringLiteral("insert into cy_dw (dw_sn,dw_name) values (?,?)"),
                {db::getNextSn(QStringLiteral("cy_dw"), QStringLiteral("dw_sn")), cleaned});
    transaction.commit();
    return QString();
}

QString unitDeleteRefusal(const QString &name)
{
    return db::exists(QStringLiteral("select dw_name from cy_goods where dw_name=?"), {name}) ? msg::unitInUse()
                                                                                               : QString();
}

QString removeUnit(qint64 id)
{
    db::Transaction transaction;
    // rowLock holds the unit row while it is checked and deleted. An empty name means the row is
    // gone, which answers empty, the same as deleted.
    const QString name = db::getScalar(QStringLiteral("select dw_name from cy_dw where id=?") + db::rowLock(), {id});
    if (name.isEmpty()) return QString();
    const QString refusal = unitDeleteRefusal(name);
    if (!refusal.isEmpty()) return refusal;
    db::execSql(QStringLiteral("delete from cy_dw where id=?"), {id});
    transaction.commit();
    return QString();
}

}  // namespace goods
