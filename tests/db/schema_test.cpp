#include "db/database.h"
#include "db/engine.h"
#include "db/schema.h"
#include "db/sql.h"
#include "support/testdb.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

using db::getScalar;

class SchemaTest : public DbTest {};

// Columns after id, as "name kind" pairs: T text, I int, M money, B bit;
// "!" marks a column that may not be null.
struct TableColumns {
    const char *table;
    const char *columns;
};

// Each text alternates a column name and its kind, so 'hk_sn T hk_name T' is two text columns;
// hy_sn is the only text column marked '!', while the '!' on cy_backup's bits adds nothing, since
// the test treats every bit column as not null.
const TableColumns expectedColumns[] = {
    {"cy_hyklx",
     "hk_sn T hk_name T hk_cs I hk_ts I hk_sj M hk_dzl M hk_issd B hk_sdlx I hk_begin T "
     "hk_end T hk_week T hk_iscs B hk_ists B"},
    {"cy_ygxx",
     "yg_sn T yg_name T yg_yj M yg_zj M yg_zt I yg_begin T yg_end T yg_note T hy_sn T"},
    {"cy_user",
     "u_sn T u_name T u_jm T u_zt T u_jrrq T u_tele T u_address T u_note T du_sn T"},
    {"cy_duty",
     "du_sn T du_name T"},
    {"cy_admin",
     "a_sn T a_name T r_sn T a_zreoje M a_pwd T"},
    {"cy_role",
     "r_sn T r_name T hyxf T hygl T tjbb T spsz T xtsz T"},
    {"cy_backup",
     "back_auto B! back_sj I back_path T back_exit B!"},
    {"cy_xtcs",
     "cs_mfje I cs_lkcxs B cs_jsrjf I cs_dhjf I cs_dhts I cs_mhcx B cs_qcxx B cs_srtx I "
     "cs_hytx I cs_ygtx I cs_ygky B cs_ygje M cs_txck B cs_tcsk B"},
    {"cy_print",
     "pp_dyxp B pp_dkqx B pp_zdqz B pp_dyfs I pp_dyj T pp_bt1 T pp_bt2 T pp_jz1 T pp_jz2 T "
     "pp_khs T pp_fs T pp_xfjf B pp_fkfs B pp_jedx B pp_bzxx B"},
    {"cy_company",
     "c_sn T c_name T c_jc T c_tele T c_address T"},
    {"cy_goodsclass",
     "gc_sn T gc_name T gc_jm T gc_pid I gc_cid I"},
    {"cy_goods",
     "g_sn T g_name T g_jm T g_jj M g_sj M g_bz T g_kc M g_cbj M g_cgpl I g_xspl I g_jy B "
     "g_zdzk M g_jrkc B g_dhsp B g_dhjf M g_rgfw B dw_name T gc_cid I gc_sn T"},
    {"cy_dw",
     "dw_sn T dw_name T"},
    {"cy_jhd",
     "gl_djh T g_sn T j_dj M j_sl M j_zje M j_jhrq T a_name T"},
    {"cy_tempspxf",
     "g_sn T ts_dj M ts_sl M ts_zje M ts_dzl M ts_zhdj M hy_sn T u_name T a_name T"},
    {"cy_hyxx",
     "hy_sn T! hy_fsn T hy_bh T hy_name T hy_jm T hy_mm T hy_status I hk_sn T hy_jf M "
     "hy_zhje M hy_ye M hy_zje M hy_jrrq T hy_kkrq T hy_dqrq T hy_xfcs I hy_note T hy_fd T "
     "hy_yxcs I hy_yxts I hy_sex T hy_sr T hy_tele T hy_mobile T hy_address T hy_jl T "
     "hy_hjgw T yg_sn T yc_end T hy_jsr T hy_zcsj I js_name T hy_pic T"},
    {"cy_jsxq",
     "js_sn T js_name T"},
    {"cy_hyjfjl",
     "hy_sn T xf_rq T xf_je M xf_yhje M xf_zt I xf_ztsm T xf_note T xf_jzfs T xf_hjgw T "
     "xf_czbz T a_name T"},
    {"cy_log",
     "log_time T a_name T log_note T"},
    {"cy_ygczjl",
     "hy_sn T yg_sn T yc_begin T yc_end T yc_zj M yc_yj M yc_ts I yc_zt I yc_note T yc_rq T "
     "yc_zyzt I yc_th I a_name T"},
    {"cy_ygjf",
     "yg_sn T yj_rq T yj_zj M yj_yj M hy_sn T a_name T"},
    {"cy_hybk",
     "hy_sn T hy_oldbh T hy_bh T hy_name T hb_rq T hb_bz T a_name T"},
    {"cy_import",
     "i_fieldid T i_fieldname T i_tablename T"},
    {"cy_importchk",
     "i_fieldid T i_excelfield T i_sele B i_image I"},
    {"cy_importdata",
     "id_exceldata T id_status T id_sele B id_image I"},
    {"cy_hyqj",
     "hy_sn T hq_qjrq T hq_begin T hq_end T hq_note T hq_ts I a_name T"},
    {"cy_sjjl",
     "sj_sn T hy_sn T sj_rq T sj_dj M sj_sl I sj_sysl I sj_zt I sj_note T sx_name T "
     "u_name T a_name T"},
    {"cy_sjxm",
     "sx_sn T sx_name T sx_dj M"},
    {"cy_sjxf",
     "hy_sn T sx_rq T sx_sl I sx_name T sx_note T sj_sn T u_name T a_name T"},
    {"cy_tx",
     "tx_dx T tx_fs I tx_sj T tx_note T tx_tjsj T a_name T tx_lb I hy_sn T"},
    {"cy_hysk",
     "hy_sn T hs_rq T hs_jl T hs_zt I hs_rq2 T hs_chain T hs_gly T"},
    {"cy_hyxf",
     "hy_sn T hx_rq T g_sn T hx_dj M hx_sl M hx_zje M hx_dzl M hx_fkfs I hx_note T u_name T "
     "a_name T dh_id I"},
    {"cy_hygd",
     "g_sn T hg_rq T hg_dj M hg_sl M hg_zje M hg_dzl M hg_zhdj M hg_note T hy_sn T u_name T "
     "a_name T"},
    {"cy_jelj",
     "hy_sn T lj_rq T lj_je M lj_czk M lj_xj M lj_xyk M a_name T"},
    {"cy_sjlx",
     "lx_sn T lx_name T lx_val B"},
    {"cy_hysj",
     "hy_sn T lx_sn T hj_rq T hj_note T hj_val I a_name T"},
    {"cy_dhsp",
     "hy_sn T g_sn T dh_rq T dh_sl I dh_jf I dh_ts I dh_note T a_name T"},
    {"cy_dhsptmp",
     "hy_sn T g_sn T dh_rq T dh_sl I dh_jf I dh_ts I dh_note T a_name T"},
    {"cy_yxhy",
     "yx_name T yx_tele T yx_address T yx_note T yx_hjgw T yx_rq T"},
    {"cy_printset",
     "pp_zjdy B pp_dyj I pp_dyzlx T pp_bt1 T pp_bt2 T pp_jz1 T pp_jz2 T pp_hykh B pp_hyxm B "
     "pp_hylx B pp_ljsk B pp_ljxf B pp_knye B pp_hyjf B pp_sycs B pp_ygbh B pp_dqrq B "
     "pp_txnr B pp_jsjl B"},
};

// One column as the engine reports it; type is upper-cased by columnsOf, and key means the primary
// key on the file engine and an identity column on the server.
struct ColumnInfo {
    QString name, type, defaultValue;
    bool notNull = false, key = false;
};

// Both queries return the same five fields in the same places (name, type, not-null flag, default
// and key flag), so one loop reads either; ordering by ordinal_position or cid keeps the declared
// order that the tests compare by position.
QList<ColumnInfo> columnsOf(const QString &table)
{
    QList<ColumnInfo> columns;
    QSqlQuery query = db::exec(
        DbTest::onServer()
            ? QStringLiteral("select column_name, udt_name, case when is_nullable='NO' then 1 else 0 end, "
                             "column_default, case when is_identity='YES' then 1 else 0 end "
                             "from information_schema.columns where table_schema=current_schema() "
                             "and table_name=? order by ordinal_position")
            : QStringLiteral("select name, type, \"notnull\", dflt_value, pk "
                             "from pragma_table_info(?) order by cid"),
        {table});
    while (query.next()) {
        // The server reports types in lower case, such as citext, hence toUpper.
        columns.append({query.value(0).toString(), query.value(1).toString().toUpper(), query.value(3).toString(),
                        query.value(2).toInt() != 0, query.value(4).toInt() != 0});
    }
    return columns;
}

// The table name goes into the statement text, not a bound value.
int rowCount(const QString &table) { return getScalar(QStringLiteral("select count(*) from ") + table).toInt(); }

// The values of the given columns, one "|"-joined text per row in id order;
// null reads as "NULL".
QStringList rowsOf(const QString &table, const QString &columns)
{
    QStringList rows;
    // columns and table are put into the statement as text; every table here has an id, which
    // fixes the row order.
    QSqlQuery query = db::exec(QStringLiteral("select %1 from %2 order by id").arg(columns, table));
    while (query.next()) {
        QStringList values;
        // record().count() is the number of selected columns, so each row text has one field per
        // column listed.
        for (int i = 0; i < query.record().count(); ++i)
            values << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// The engine's plan of the statement. The server is told to avoid reading
// whole tables where it can: its tables here are too small for an index to
// pay, so its plan shows whether an index can serve.
QString planOf(const QString &sql, const QVariantList &binds)
{
    QStringList details;
    if (DbTest::onServer()) {
        QString text = sql;
        // The server plan is asked for without binding, so each '?' in turn is replaced by the
        // next value in quotes; the integer 1 becomes '1'.
        for (const QVariant &value : binds)
            text.replace(text.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + value.toString() + QLatin1Char('\''));
        // Turning sequential scans off is what makes a small table's plan show an index when one
        // fits; it is turned back on right after, so later statements plan as usual.
        db::execSql(QStringLiteral("set enable_seqscan = off"));
        QSqlQuery query = db::exec(QStringLiteral("explain ") + text);
        while (query.next()) details << query.value(0).toString();
        db::execSql(QStringLiteral("set enable_seqscan = on"));
        return details.join(QStringLiteral("; "));
    }
    // The file engine explains with the values bound; the fourth field of each plan row is its
    // detail text.
    QSqlQuery query = db::exec(QStringLiteral("explain query plan ") + sql, binds);
    while (query.next()) details << query.value(3).toString();
    return details.join(QStringLiteral("; "));
}

// The type names of the engine: id, text, money and the other numbers.
QString idType() { return DbTest::onServer() ? QStringLiteral("INT8") : QStringLiteral("INTEGER"); }
QString typeOf(const QString &kind)
{
    if (!DbTest::onServer()) return kind.startsWith('T') ? QStringLiteral("TEXT") : QStringLiteral("INTEGER");
    if (kind.startsWith('T')) return QStringLiteral("CITEXT");
    return kind.startsWith('M') ? QStringLiteral("INT8") : QStringLiteral("INT4");
}

}  // namespace

TEST_F(SchemaTest, BuildsTheFortyTablesWithTheirColumnsInOrder)
{
    // Compared as a list, so tableNames must give these forty names in this sequence.
    const QStringList order = {
        "cy_company", "cy_xtcs", "cy_hyklx", "cy_ygxx", "cy_user", "cy_duty", "cy_admin", "cy_role",
        "cy_backup", "cy_print", "cy_goodsclass", "cy_goods", "cy_dw", "cy_jhd", "cy_tempspxf",
        "cy_hyxx", "cy_jsxq", "cy_hyjfjl", "cy_log", "cy_ygczjl", "cy_hybk", "cy_import",
        "cy_importchk", "cy_importdata", "cy_hyqj", "cy_sjjl", "cy_sjxm", "cy_sjxf", "cy_tx", "cy_hysk",
        "cy_hyxf", "cy_ygjf", "cy_hygd", "cy_jelj", "cy_sjlx", "cy_hysj", "cy_dhsp", "cy_dhsptmp",
        "cy_yxhy", "cy_printset"};
    EXPECT_EQ(db::tableNames(), order);

    QSet<QString> built;
    for (const QString &table : db::tablesOfDatabase())
        // but the skin, the change counters and the card number part index
        if (table != QLatin1String("cy_skin") && table != QLatin1String("cy_changes")
            && !table.startsWith(QLatin1String("ix_")))
            built << table;
    // Every table the database holds apart from those three kinds is one of the forty, and each of
    // the forty is there.
    EXPECT_EQ(built, QSet<QString>(order.begin(), order.end()));

    QSet<QString> described;
    for (const TableColumns &expected : expectedColumns) {
        const QString table = QString::fromLatin1(expected.table);
        described << table;
        SCOPED_TRACE(expected.table);
        const QStringList words = QString::fromLatin1(expected.columns).split(QLatin1Char(' '));
        const QList<ColumnInfo> actual = columnsOf(table);
        // One more column than pairs, for id; asserted so that the loop below may index actual by
        // position.
        ASSERT_EQ(actual.size(), words.size() / 2 + 1);
        EXPECT_EQ(actual[0].name, "id");
        EXPECT_EQ(actual[0].type.toUpper(), idType());
        EXPECT_TRUE(actual[0].key);

        QStringList textColumns;
        for (int i = 0; i < words.size() / 2; ++i) {
            const QString name = words[2 * i], kind = words[2 * i + 1];
            const ColumnInfo &column = actual[i + 1];
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(column.name, name);
            EXPECT_EQ(column.type.toUpper(), typeOf(kind));
            EXPECT_FALSE(column.key);
            const bool bit = kind.startsWith('B');
            // Bit columns are always not null with default 0; other columns are not null only when
            // their kind ends in '!'.
            EXPECT_EQ(column.notNull, bit || kind.endsWith('!'));
            if (bit) {
                EXPECT_EQ(column.defaultValue, "0");
            }
            if (kind.startsWith('T')) textColumns << name;
        }

        // Text compares without case, and an id once given is never given
        // again, even after the newest row is deleted.
        QStringList marks;
        for (int i = 0; i < textColumns.size(); ++i) marks << "?";
        // A table with no text columns, such as cy_xtcs, gets a row of defaults instead.
        const QString insert = textColumns.isEmpty()
                                   ? "insert into " + table + " default values"
                                   : QStringLiteral("insert into %1 (%2) values (%3)")
                                         .arg(table, textColumns.join(','), marks.join(','));
        // Every text column gets the same Abc, in the order the insert names them.
        const QVariantList values(textColumns.size(), QStringLiteral("Abc"));
        fixtureWrite(insert, values);
        const qlonglong first = getScalar("select max(id) from " + table).toLongLong();
        for (const QString &name : textColumns) {
            // Each text column must find the new Abc row when asked for aBC, and exactly that one
            // row.
            EXPECT_EQ(getScalar(QStringLiteral("select count(*) from %1 where %2 = 'aBC'").arg(table, name)), "1")
                << name.toStdString();
        }
        // Deleting the newest row and inserting again must give a larger id; reusing the freed id
        // would fail EXPECT_GT.
        fixtureWrite("delete from " + table + " where id = ?", {first});
        fixtureWrite(insert, values);
        EXPECT_GT(getScalar("select max(id) from " + table).toLongLong(), first);
    }
    // Every built table has a description, and nothing is described that is not built.
    EXPECT_EQ(described, built);
}

// Expected rows per seeded table: the columns read, then one "|"-joined row
// each, in id order.
struct SeedRows {
    const char *table;
    const char *columns;
    QStringList rows;
};

TEST_F(SchemaTest, InitialiseLeavesOnlyTheSeedRows)
{
    // Whatever the database held before is gone afterwards.
    fixtureWrite("insert into cy_backup (back_auto, back_sj, back_path, back_exit) values (-1, 2, '/tmp', -1)");
    // With a member row, an extra unit code 1007 and a changed cs_mfje, plus the backup row above,
    // the database holds data that initialisation must clear or reset.
    fixtureWrite("insert into cy_hyxx (hy_sn, hy_bh, hy_name) values ('100001', 'HY100001', 'x')");
    fixtureWrite("update cy_xtcs set cs_mfje = 99");
    fixtureWrite("insert into cy_dw (dw_sn, dw_name) values ('1007', 'y')");
    db::initialiseDatabase();

    // Each rights column of the seed role is 32 ones, one per position hasRight can grant.
    const QString rights(32, '1');
    // Text columns that hold nothing read as empty and nulls read as NULL; seed bits are 0 or -1,
    // as cs_mhcx and pp_bzxx show, and the root class row 1 has a null code and parent 0.
    const SeedRows expected[] = {
        {"cy_user", "u_sn, u_name, u_jm, u_zt, u_jrrq, u_tele, u_address, u_note, du_sn",
         {"100001|小张|XZ|正常|NULL||||100001"}},
        {"cy_duty", "du_sn, du_name", {"100001|健身教练", "100002|会籍顾问", "100003|私人教练"}},
        {"cy_admin", "a_sn, a_name, r_sn, a_pwd, a_zreoje", {"100001|admin|100001||0"}},
        {"cy_role", "r_sn, r_name, hyxf, hygl, tjbb, spsz, xtsz",
         {QStringList{"100001", "系统管理员", rights, rights, rights, rights, rights}.join('|')}},
        {"cy_xtcs",
         "cs_mfje, cs_lkcxs, cs_jsrjf, cs_dhjf, cs_dhts, cs_mhcx, cs_qcxx, cs_srtx, cs_hytx, cs_ygtx, cs_ygky, "
         "cs_ygje, cs_txck, cs_tcsk",
         {"10|0|10|50|1|-1|0|5|30|5|-1|0|-1|0"}},
        {"cy_print",
         "pp_dyxp, pp_dkqx, pp_zdqz, pp_dyfs, pp_dyj, pp_bt1, pp_bt2, pp_jz1, pp_jz2, pp_khs, pp_fs, pp_xfjf, "
         "pp_fkfs, pp_jedx, pp_bzxx",
         {"0|0|0|0|0|澄川旗舰店|欢迎惠顾|欢迎使用澄川进销存|管理软件 澄川是专家|6|1|0|0|0|-1"}},
        {"cy_company", "c_sn, c_name, c_jc, c_tele, c_address", {"100001|澄川信息技术有限公司|澄川公司||NULL"}},
        {"cy_goodsclass", "id, gc_sn, gc_name, gc_jm, gc_pid, gc_cid",
         {"1|NULL|所有类别|NULL|0|1", "2|1011|服务类|FWL|1|2", "3|1012|商品类|SPL|1|3"}},
        {"cy_goods",
         "g_sn, g_name, g_jm, g_jj, g_sj, g_bz, g_kc, g_cbj, g_cgpl, g_xspl, g_jy, g_zdzk, g_jrkc, g_dhsp, "
         "g_dhjf, g_rgfw, dw_name, gc_cid, gc_sn",
         {"000000|积分换会籍|JFHHJ|0|0||0|0|0|0|0|0|0|-1|0|0|NULL|1|"}},
        {"cy_dw", "id, dw_sn, dw_name",
         {"1|1001|瓶", "2|1002|箱", "3|1003|袋", "4|1004|盒", "5|1005|张", "6|1006|次"}},
        {"cy_import", "i_fieldid, i_fieldname, i_tablename",
         {"hy_bh|会员卡号|cy_hyxx", "hy_name|会员姓名|cy_hyxx", "hy_sex|性别|cy_hyxx", "hy_jrrq|加入日期|cy_hyxx",
          "hy_kkrq|开卡日期|cy_hyxx", "hy_dqrq|到期日期|cy_hyxx", "hy_zje|消费总额|cy_hyxx",
          "hy_jf|会员积分|cy_hyxx", "hy_zhje|卡内余额|cy_hyxx", "hy_mobile|移动电话|cy_hyxx",
          "hy_tele|固定电话|cy_hyxx", "hy_sr|会员生日|cy_hyxx", "hy_jl|健身教练|cy_hyxx",
          "hy_hjgw|会籍顾问|cy_hyxx", "hy_note|备注说明|cy_hyxx"}},
        {"cy_sjlx", "lx_sn, lx_name, lx_val",
         {"1001|会籍赠送|0", "1002|私教赠送|0", "1003|其他事件|0", "1004|推荐会员数|-1"}},
        {"cy_printset",
         "pp_zjdy, pp_dyj, pp_dyzlx, pp_bt1, pp_bt2, pp_jz1, pp_jz2, pp_hykh, pp_hyxm, pp_hylx, pp_ljsk, "
         "pp_ljxf, pp_knye, pp_hyjf, pp_sycs, pp_ygbh, pp_dqrq, pp_txnr, pp_jsjl",
         {"0|0|76mm|澄川旗舰店|欢迎惠顾|欢迎使用澄川软件|管理软件 澄川是专家|0|0|0|0|0|0|0|0|0|0|0|0"}},
    };

    QSet<QString> seeded;
    for (const SeedRows &seed : expected) {
        SCOPED_TRACE(seed.table);
        seeded << seed.table;
        EXPECT_EQ(rowsOf(seed.table, seed.columns), seed.rows);
    }
    // Every table not listed above must be empty.
    for (const QString &table : db::tableNames()) {
        if (!seeded.contains(table)) {
            EXPECT_EQ(rowCount(table), 0) << table.toStdString();
        }
    }
}

TEST_F(SchemaTest, RecreateRebuildsOneTableWithItsSeedAndKeepsTheOthers)
{
    // Changes to the three tables to be rebuilt, plus a member row in cy_hyxx, which must survive.
    fixtureWrite("delete from cy_dw where dw_sn = '1003'");
    fixtureWrite("insert into cy_dw (dw_sn, dw_name) values ('1007', '桶')");
    fixtureWrite("insert into cy_goodsclass (gc_sn, gc_name, gc_pid, gc_cid) values ('1013', 'x', 1, 4)");
    fixtureWrite("delete from cy_goodsclass where gc_cid > 1");
    fixtureWrite("insert into cy_hyxx (hy_sn, hy_bh, hy_name) values ('100001', 'HY100001', '王五')");
    fixtureWrite("insert into cy_hysk (hy_sn, hs_rq) values ('100001', '2026-03-15 09:00:00')");

    // Each call rebuilds only the named table, with its seed rows if it has any: cy_dw and
    // cy_goodsclass get theirs back, cy_hysk is left empty, cy_hyxx is not touched.
    db::recreateTable("cy_dw");
    db::recreateTable("cy_goodsclass");
    db::recreateTable("cy_hysk");

    // The counter starts again: the seed rows get ids from 1.
    EXPECT_EQ(rowsOf("cy_dw", "id, dw_sn"), QStringList({"1|1001", "2|1002", "3|1003", "4|1004", "5|1005", "6|1006"}));
    EXPECT_EQ(rowsOf("cy_goodsclass", "id, gc_cid"), QStringList({"1|1", "2|2", "3|3"}));
    EXPECT_EQ(rowCount("cy_hysk"), 0);
    EXPECT_EQ(rowsOf("cy_hyxx", "hy_sn, hy_name"), QStringList({"100001|王五"}));

    // A missing table is simply built.
    fixtureWrite("drop table cy_jsxq");
    db::recreateTable("cy_jsxq");
    // id plus the two columns described for cy_jsxq.
    EXPECT_EQ(columnsOf("cy_jsxq").size(), 3);

    // A name outside the forty is refused, and so is cy_skin, whose one row stays.
    EXPECT_THROW(db::recreateTable("cy_nosuch"), db::DbError);
    EXPECT_THROW(db::recreateTable("cy_skin"), db::DbError);
    EXPECT_EQ(getScalar("select count(*) from cy_skin"), "1");
}

TEST_F(SchemaTest, LookupsAndPeriodFiltersUseAnIndex)
{
    // Rebuilt tables get their indexes again.
    for (const QString &table : db::tableNames()) db::recreateTable(table);

    struct Lookup {
        const char *sql;
        QVariantList binds;
    };
    // Lookups by code, card, short code and name, per operator on cy_tempspxf and cy_dhsptmp, by
    // parent class, and by member or period on the record tables; the tables hold at most their
    // seed rows, so only the planner's choice is tested.
    const Lookup lookups[] = {
        {"select * from cy_hyxx where hy_bh = ?", {"HY100001"}},
        {"select * from cy_hyxx where hy_sn = ?", {"100001"}},
        {"select * from cy_hyxx where hy_jm = ?", {"ZS"}},
        {"select * from cy_hyxx where hy_name = ?", {"张三"}},
        {"select * from cy_hyklx where hk_sn = ?", {"01"}},
        {"select * from cy_goods where g_sn = ?", {"000000"}},
        {"select * from cy_ygxx where yg_sn = ?", {"A01"}},
        {"select * from cy_tempspxf where a_name = ?", {"admin"}},
        {"select * from cy_dhsptmp where a_name = ?", {"admin"}},
        {"select * from cy_goodsclass where gc_pid = ?", {1}},
        {"select * from cy_hysk where hy_sn = ? order by hs_rq desc", {"100001"}},
        {"select * from cy_hyxf where hy_sn = ? and hx_rq >= ?", {"100001", "2026-03-01"}},
        {"select * from cy_hyjfjl where xf_rq between ? and ?", {"2026-03-01", "2026-03-31 23:59:59"}},
        {"select * from cy_jelj where lj_rq between ? and ?", {"2026-03-01", "2026-03-31 23:59:59"}},
        {"select * from cy_hyqj where hy_sn = ? and hq_begin <= ?", {"100001", "2026-03-15"}},
        {"select * from cy_sjjl where sj_sn = ?", {"100001"}},
        {"select * from cy_jhd where gl_djh = ?", {"CJ260315010001"}},
    };
    for (const Lookup &lookup : lookups) {
        const QString plan = planOf(lookup.sql, lookup.binds);
        // USING INDEX and USING COVERING INDEX are the file engine's wording; Index appears in the
        // server's index scan lines.
        EXPECT_TRUE(plan.contains("USING INDEX") || plan.contains("USING COVERING INDEX") || plan.contains("Index"))
            << lookup.sql << " -> " << plan.toStdString();
    }
}

TEST_F(SchemaTest, FailedRecreateLeavesTheTableAsItWas)
{
    // One row that the failed rebuild must keep.
    fixtureWrite("insert into cy_hysk (hy_sn, hs_rq) values ('100001', '2026-03-15 09:00:00')");
    // Something else holds the name of one of the table's indexes, so the
    // rebuild fails after the old table was dropped.
    const QString index = db::indexesOfTable("cy_hysk").value(0);
    // The table has at least one index, whose name is taken over below.
    ASSERT_FALSE(index.isEmpty());
    fixtureWrite("drop index " + index);
    fixtureWrite("create table " + index + " (x INTEGER)");

    try {
        db::recreateTable("cy_hysk");
        ADD_FAILURE() << "the rebuild should fail";
    } catch (const db::DbError &e) {
        // The error names the clashing index.
        EXPECT_TRUE(e.message().contains(index)) << e.message().toStdString();
    }
    // The old row is still there, so the drop was undone with the rest of the rebuild.
    EXPECT_EQ(rowsOf("cy_hysk", "hy_sn, hs_rq"), QStringList({"100001|2026-03-15 09:00:00"}));

    // No transaction is left open: the next rebuild goes through.
    fixtureWrite("drop table " + index);
    // With the clash removed the rebuild goes through and, cy_hysk having no seed, leaves it
    // empty.
    db::recreateTable("cy_hysk");
    EXPECT_EQ(rowCount("cy_hysk"), 0);
}

TEST_F(SchemaTest, FailedInitialiseLeavesTheDatabaseAsItWas)
{
    // Four changes across seed and non-seed tables, each checked after the failure.
    fixtureWrite("update cy_company set c_name = '阳光瑜伽馆'");
    fixtureWrite("delete from cy_dw where dw_sn = '1006'");
    fixtureWrite("insert into cy_hyxx (hy_sn, hy_bh, hy_name) values ('100001', 'HY100001', '王五')");
    fixtureWrite("update cy_printset set pp_dyzlx = '58mm'");
    // A view in place of the next-to-last table stops the rebuild late.
    fixtureWrite("drop table cy_yxhy");
    fixtureWrite("create view cy_yxhy as select 1 as yx_name");

    try {
        db::initialiseDatabase();
        ADD_FAILURE() << "the initialisation should fail";
    } catch (const db::DbError &e) {
        // The error names the table whose rebuild failed.
        EXPECT_TRUE(e.message().contains("cy_yxhy")) << e.message().toStdString();
    }
    // cy_company, cy_dw and cy_hyxx come before cy_yxhy in the order yet keep their changes, as
    // does cy_printset after it: nothing of the failed initialisation stays.
    EXPECT_EQ(getScalar("select c_name from cy_company"), "阳光瑜伽馆");
    EXPECT_EQ(rowCount("cy_dw"), 5);
    EXPECT_EQ(rowCount("cy_hyxx"), 1);
    EXPECT_EQ(getScalar("select pp_dyzlx from cy_printset"), "58mm");

    fixtureWrite("drop view cy_yxhy");
    db::initialiseDatabase();
    EXPECT_EQ(getScalar("select c_name from cy_company"), "澄川信息技术有限公司");
    EXPECT_EQ(rowCount("cy_dw"), 6);
    EXPECT_EQ(rowCount("cy_hyxx"), 0);
    // With the view gone the table is rebuilt: id and its six described columns.
    EXPECT_EQ(columnsOf("cy_yxhy").size(), 7);
}

TEST_F(SchemaTest, TheSkinRowOutlivesInitialisation)
{
    // A fresh database has one skin row with the default name.
    EXPECT_EQ(rowsOf("cy_skin", "skin_name"), QStringList({db::defaultSkinName()}));
    fixtureWrite("update cy_skin set skin_name = 'Coffee'");
    // cy_skin is not among the forty tables, so initialisation leaves the chosen skin.
    db::initialiseDatabase();
    EXPECT_EQ(rowsOf("cy_skin", "skin_name"), QStringList({"Coffee"}));

    // A stored skin is kept; a missing table or row gets the default, once.
    db::ensureSkinTable();
    EXPECT_EQ(rowsOf("cy_skin", "skin_name"), QStringList({"Coffee"}));
    fixtureWrite("delete from cy_skin");
    db::ensureSkinTable();
    EXPECT_EQ(rowsOf("cy_skin", "skin_name"), QStringList({db::defaultSkinName()}));
    fixtureWrite("drop table cy_skin");
    db::ensureSkinTable();
    // A second call finds the row the first one wrote and adds none, so exactly one default row
    // remains.
    db::ensureSkinTable();
    EXPECT_EQ(rowsOf("cy_skin", "skin_name"), QStringList({db::defaultSkinName()}));
}

// A club made before an index was added gets it when it is opened, its
// rows untouched; a club that has every index opens as it is.
TEST_F(SchemaTest, OpeningAClubBuildsTheIndexesItLacks)
{
    // A row that reopening must not touch.
    fixtureWrite("insert into cy_hysk (hy_sn, hs_rq) values ('100001', '2026-03-15 09:00:00')");
    const QStringList all = db::indexesOfTable("cy_hysk");
    // At least two indexes, since the next lines drop the first two.
    ASSERT_GE(all.size(), 2);
    fixtureWrite("drop index " + all.at(0));
    fixtureWrite("drop index " + all.at(1));

    db::closeDatabase();
    // Reopening builds the dropped indexes again under the same names, in the order indexesOfTable
    // gave before.
    ASSERT_TRUE(db::openDatabase(dbPath()).ok);
    EXPECT_EQ(db::indexesOfTable("cy_hysk"), all);
    EXPECT_EQ(rowsOf("cy_hysk", "hy_sn, hs_rq"), QStringList({"100001|2026-03-15 09:00:00"}));

    db::closeDatabase();
    // A second reopen with every index present changes nothing.
    ASSERT_TRUE(db::openDatabase(dbPath()).ok);
    EXPECT_EQ(db::indexesOfTable("cy_hysk"), all);
}
