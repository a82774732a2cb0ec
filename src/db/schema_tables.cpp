/*
 * Declares the club database as data: each table's columns, its indexes and the rows a new
 * database starts with. tables, indexes and seeds each build a function-local static vector on
 * their first call and return a reference to it, which schema.cpp turns into CREATE TABLE, CREATE
 * INDEX and INSERT statements. The three lists and rebuildOrder are joined only by table name, so
 * a table renamed here must be renamed in each of them. No declaration lists the id column; the
 * table builder adds it.
 */
#include "db/schema_tables.h"

#include "db/money.h"

namespace db::schema {
namespace {

// A points redemption and a line of the open redemption cart carry the same
// columns.
std::vector<Column> redemptionColumns()
{
    // Built anew on each call. cy_dhsp and cy_dhsptmp both take it, so a column changed here
    // changes both tables, and a cart row has the same columns as a stored redemption.
    return {{"hy_sn", Text, 8}, {"g_sn", Text, 16}, {"dh_rq", Text, 32}, {"dh_sl", Int}, {"dh_jf", Int},
            {"dh_ts", Int}, {"dh_note", Text, 64}, {"a_name", Text, 32}};
}

}  // namespace

// Each column reads {name, kind, length, notNull}. Int, Money and Bit entries carry no length, and
// notNull is set only on hy_sn of cy_hyxx and on back_auto and back_exit of cy_backup. The order
// here is not the rebuild order: findTable searches by name, and each of the forty names of
// rebuildOrder has one entry.
const std::vector<Table> &tables()
{
    // Fields the shown code reads elsewhere: the five Text 64 rights columns of cy_role are read
    // character by character by hasRight; gc_cid of cy_goodsclass is a class's own number and
    // gc_pid its parent's gc_cid, which getNextClassSn follows; cy_company, cy_xtcs, cy_backup and
    // cy_printset hold the first rows that loadParameters reads into Parameters, with cs_ygje read
    // through Money::fromDb.
    static const std::vector<Table> all = {
        {"cy_hyklx",
         {{"hk_sn", Text, 4}, {"hk_name", Text, 32}, {"hk_cs", Int}, {"hk_ts", Int}, {"hk_sj", Money},
          {"hk_dzl", Money}, {"hk_issd", Bit}, {"hk_sdlx", Int}, {"hk_begin", Text, 8}, {"hk_end", Text, 8},
          {"hk_week", Text, 8}, {"hk_iscs", Bit}, {"hk_ists", Bit}}},
        {"cy_ygxx",
         {{"yg_sn", Text, 8}, {"yg_name", Text, 16}, {"yg_yj", Money}, {"yg_zj", Money}, {"yg_zt", Int},
          {"yg_begin", Text, 16}, {"yg_end", Text, 16}, {"yg_note", Text, 200}, {"hy_sn", Text, 8}}},
        {"cy_user",
         {{"u_sn", Text, 8}, {"u_name", Text, 32}, {"u_jm", Text, 32}, {"u_zt", Text, 8}, {"u_jrrq", Text, 16},
          {"u_tele", Text, 32}, {"u_address", Text, 128}, {"u_note", Text, 128}, {"du_sn", Text, 8}}},
        {"cy_duty",
         {{"du_sn", Text, 8}, {"du_name", Text, 32}}},
        {"cy_admin",
         {{"a_sn", Text, 8}, {"a_name", Text, 32}, {"r_sn", Text, 8}, {"a_zreoje", Money}, {"a_pwd", Text, 32}}},
        {"cy_role",
         {{"r_sn", Text, 8}, {"r_name", Text, 32}, {"hyxf", Text, 64}, {"hygl", Text, 64}, {"tjbb", Text, 64},
          {"spsz", Text, 64}, {"xtsz", Text, 64}}},
        {"cy_backup",
         {{"back_auto", Bit, 0, true}, {"back_sj", Int}, {"back_path", Text, 200}, {"back_exit", Bit, 0, true}}},
        {"cy_xtcs",
         {{"cs_mfje", Int}, {"cs_lkcxs", Bit}, {"cs_jsrjf", Int}, {"cs_dhjf", Int}, {"cs_dhts", Int},
          {"cs_mhcx", Bit}, {"cs_qcxx", Bit}, {"cs_srtx", Int}, {"cs_hytx", Int}, {"cs_ygtx", Int},
          {"cs_ygky", Bit}, {"cs_ygje", Money}, {"cs_txck", Bit}, {"cs_tcsk", Bit}}},
        {"cy_print",
         {{"pp_dyxp", Bit}, {"pp_dkqx", Bit}, {"pp_zdqz", Bit}, {"pp_dyfs", Int}, {"pp_dyj", Text, 64},
          {"pp_bt1", Text, 64}, {"pp_bt2", Text, 64}, {"pp_jz1", Text, 64}, {"pp_jz2", Text, 64},
          {"pp_khs", Text, 2}, {"pp_fs", Text, 4}, {"pp_xfjf", Bit}, {"pp_fkfs", Bit}, {"pp_jedx", Bit},
          {"pp_bzxx", Bit}}},
        {"cy_company",
         {{"c_sn", Text, 8}, {"c_name", Text, 32}, {"c_jc", Text, 32}, {"c_tele", Text, 32},
          {"c_address", Text, 128}}},
        {"cy_goodsclass",
         {{"gc_sn", Text, 16}, {"gc_name", Text, 64}, {"gc_jm", Text, 32}, {"gc_pid", Int}, {"gc_cid", Int}}},
        {"cy_goods",
         {{"g_sn", Text, 16}, {"g_name", Text, 64}, {"g_jm", Text, 32}, {"g_jj", Money}, {"g_sj", Money},
          {"g_bz", Text, 64}, {"g_kc", Money}, {"g_cbj", Money}, {"g_cgpl", Int}, {"g_xspl", Int}, {"g_jy", Bit},
          {"g_zdzk", Money}, {"g_jrkc", Bit}, {"g_dhsp", Bit}, {"g_dhjf", Money}, {"g_rgfw", Bit},
          {"dw_name", Text, 32}, {"gc_cid", Int}, {"gc_sn", Text, 16}}},
        {"cy_dw",
         {{"dw_sn", Text, 8}, {"dw_name", Text, 32}}},
        {"cy_jhd",
         {{"gl_djh", Text, 16}, {"g_sn", Text, 16}, {"j_dj", Money}, {"j_sl", Money}, {"j_zje", Money},
          {"j_jhrq", Text, 16}, {"a_name", Text, 32}}},
        {"cy_tempspxf",
         {{"g_sn", Text, 16}, {"ts_dj", Money}, {"ts_sl", Money}, {"ts_zje", Money}, {"ts_dzl", Money},
          {"ts_zhdj", Money}, {"hy_sn", Text, 8}, {"u_name", Text, 32}, {"a_name", Text, 32}}},
        {"cy_hyxx",
         {{"hy_sn", Text, 8, true}, {"hy_fsn", Text, 8}, {"hy_bh", Text, 32}, {"hy_name", Text, 32},
          {"hy_jm", Text, 32}, {"hy_mm", Text, 16}, {"hy_status", Int}, {"hk_sn", Text, 8}, {"hy_jf", Money},
          {"hy_zhje", Money}, {"hy_ye", Money}, {"hy_zje", Money}, {"hy_jrrq", Text, 16}, {"hy_kkrq", Text, 16},
          {"hy_dqrq", Text, 16}, {"hy_xfcs", Int}, {"hy_note", Text, 200}, {"hy_fd", Text, 32}, {"hy_yxcs", Int},
          {"hy_yxts", Int}, {"hy_sex", Text, 2}, {"hy_sr", Text, 16}, {"hy_tele", Text, 32},
          {"hy_mobile", Text, 16}, {"hy_address", Text, 64}, {"hy_jl", Text, 32}, {"hy_hjgw", Text, 32},
          {"yg_sn", Text, 8}, {"yc_end", Text, 16}, {"hy_jsr", Text, 32}, {"hy_zcsj", Int}, {"js_name", Text, 64},
          {"hy_pic", Text, 64}}},
        {"cy_jsxq",
         {{"js_sn", Text, 8}, {"js_name", Text, 64}}},
        {"cy_hyjfjl",
         {{"hy_sn", Text, 8}, {"xf_rq", Text, 32}, {"xf_je", Money}, {"xf_yhje", Money}, {"xf_zt", Int},
          {"xf_ztsm", Text, 64}, {"xf_note", Text, 64}, {"xf_jzfs", Text, 32}, {"xf_hjgw", Text, 32},
          {"xf_czbz", Text, 1}, {"a_name", Text, 32}}},
        {"cy_log",
         {{"log_time", Text, 32}, {"a_name", Text, 32}, {"log_note", Text, 200}}},
        {"cy_ygczjl",
         {{"hy_sn", Text, 8}, {"yg_sn", Text, 8}, {"yc_begin", Text, 16}, {"yc_end", Text, 16}, {"yc_zj", Money},
          {"yc_yj", Money}, {"yc_ts", Int}, {"yc_zt", Int}, {"yc_note", Text, 64}, {"yc_rq", Text, 32},
          {"yc_zyzt", Int}, {"yc_th", Int}, {"a_name", Text, 32}}},
        {"cy_ygjf",
         {{"yg_sn", Text, 8}, {"yj_rq", Text, 32}, {"yj_zj", Money}, {"yj_yj", Money}, {"hy_sn", Text, 8},
          {"a_name", Text, 32}}},
        {"cy_hybk",
         {{"hy_sn", Text, 8}, {"hy_oldbh", Text, 32}, {"hy_bh", Text, 32}, {"hy_name", Text, 32},
          {"hb_rq", Text, 16}, {"hb_bz", Text, 32}, {"a_name", Text, 32}}},
        {"cy_import",
         {{"i_fieldid", Text, 32}, {"i_fieldname", Text, 32}, {"i_tablename", Text, 32}}},
        {"cy_importchk",
         {{"i_fieldid", Text, 32}, {"i_excelfield", Text, 64}, {"i_sele", Bit}, {"i_image", Int}}},
        {"cy_importdata",
         {{"id_exceldata", Text, 128}, {"id_status", Text, 64}, {"id_sele", Bit}, {"id_image", Int}}},
        {"cy_hyqj",
         {{"hy_sn", Text, 8}, {"hq_qjrq", Text, 16}, {"hq_begin", Text, 16}, {"hq_end", Text, 16},
          {"hq_note", Text, 64}, {"hq_ts", Int}, {"a_name", Text, 32}}},
        {"cy_sjjl",
         {{"sj_sn", Text, 8}, {"hy_sn", Text, 8}, {"sj_rq", Text, 32}, {"sj_dj", Money}, {"sj_sl", Int},
          {"sj_sysl", Int}, {"sj_zt", Int}, {"sj_note", Text, 64}, {"sx_name", Text, 32}, {"u_name", Text, 32},
          {"a_name", Text, 32}}},
        {"cy_sjxm",
         {{"sx_sn", Text, 8}, {"sx_name", Text, 32}, {"sx_dj", Money}}},
        {"cy_sjxf",
         {{"hy_sn", Text, 8}, {"sx_rq", Text, 32}, {"sx_sl", Int}, {"sx_name", Text, 32}, {"sx_note", Text, 200},
          {"sj_sn", Text, 8}, {"u_name", Text, 32}, {"a_name", Text, 32}}},
        {"cy_tx",
         {{"tx_dx", Text, 8}, {"tx_fs", Int}, {"tx_sj", Text, 64}, {"tx_note", Text, 64}, {"tx_tjsj", Text, 16},
          {"a_name", Text, 32}, {"tx_lb", Int}, {"hy_sn", Text, 32}}},
        {"cy_hysk",
         {{"hy_sn", Text, 8}, {"hs_rq", Text, 32}, {"hs_jl", Text, 32}, {"hs_zt", Int}, {"hs_rq2", Text, 32},
          {"hs_chain", Text, 200}, {"hs_gly", Text, 32}}},
        {"cy_hyxf",
         {{"hy_sn", Text, 8}, {"hx_rq", Text, 32}, {"g_sn", Text, 16}, {"hx_dj", Money}, {"hx_sl", Money},
          {"hx_zje", Money}, {"hx_dzl", Money}, {"hx_fkfs", Int}, {"hx_note", Text, 64}, {"u_name", Text, 32},
          {"a_name", Text, 32}, {"dh_id", Int}}},
        {"cy_hygd",
         {{"g_sn", Text, 16}, {"hg_rq", Text, 32}, {"hg_dj", Money}, {"hg_sl", Money}, {"hg_zje", Money},
          {"hg_dzl", Money}, {"hg_zhdj", Money}, {"hg_note", Text, 64}, {"hy_sn", Text, 8}, {"u_name", Text, 32},
          {"a_name", Text, 32}}},
        {"cy_jelj",
         {{"hy_sn", Text, 8}, {"lj_rq", Text, 32}, {"lj_je", Money}, {"lj_czk", Money}, {"lj_xj", Money},
          {"lj_xyk", Money}, {"a_name", Text, 32}}},
        {"cy_sjlx",
         {{"lx_sn", Text, 8}, {"lx_name", Text, 32}, {"lx_val", Bit}}},
        {"cy_hysj",
         {{"hy_sn", Text, 8}, {"lx_sn", Text, 8}, {"hj_rq", Text, 32}, {"hj_note", Text, 128}, {"hj_val", Int},
          {"a_name", Text, 32}}},
        {"cy_dhsp", redemptionColumns()},
        {"cy_dhsptmp", redemptionColumns()},
        {"cy_yxhy",
         {{"yx_name", Text, 32}, {"yx_tele", Text, 32}, {"yx_address", Text, 64}, {"yx_note", Text, 64},
          {"yx_hjgw", Text, 32}, {"yx_rq", Text, 32}}},
        {"cy_printset",
         {{"pp_zjdy", Bit}, {"pp_dyj", Int}, {"pp_dyzlx", Text, 8}, {"pp_bt1", Text, 64}, {"pp_bt2", Text, 64},
          {"pp_jz1", Text, 64}, {"pp_jz2", Text, 64}, {"pp_hykh", Bit}, {"pp_hyxm", Bit}, {"pp_hylx", Bit},
          {"pp_ljsk", Bit}, {"pp_ljxf", Bit}, {"pp_knye", Bit}, {"pp_hyjf", Bit}, {"pp_sycs", Bit},
          {"pp_ygbh", Bit}, {"pp_dqrq", Bit}, {"pp_txnr", Bit}, {"pp_jsjl", Bit}}},
    };
    // The vector is built once and never changed, so the pointers findTable returns stay valid for
    // the program's run.
    return all;
}

// Lookups by running number, card number, short code and name; a member's
// rows within a period are found by member key + date; the statistics filter
// whole ledgers by period (date alone); the scratch tables are read per
// operator. The member's pages and the latest visit list his rows newest
// first: the member key alone orders his rows by id, so a page reads only
// the rows it shows, however long his history.
//
// The key of each master row is unique: running numbers, the codes the
// screens refuse to give twice (card types, lockers, goods), goods class
// codes and node numbers, and the member's card number. Two desks that
// took the same number, or the same typed code, cannot both store it.
// Ledger keys repeat (the lines of one receipt share its document number)
// and stay plain.
const std::vector<Index> &indexes()
{
    // Each entry reads {table, columns, unique, where, tag}. Columns are comma-separated and
    // written without blanks, since they are split at commas only and become both the column list
    // and the name. Unique makes a unique index, a where text makes it partial, and a tag keeps a
    // partial index's name apart from a plain one on the same columns. Several entries match
    // columns shown queries filter on: gc_cid of cy_goodsclass in getNextClassSn, hy_dqrq and
    // yg_sn of cy_hyxx in refreshStatuses, a_name of cy_tempspxf in clearTempSales.
    static const std::vector<Index> all = {
        {"cy_hyklx", "hk_sn", Unique},
        {"cy_ygxx", "yg_sn", Unique},
        {"cy_ygxx", "hy_sn"},
        {"cy_user", "u_sn", Unique},
        {"cy_user", "u_name"},
        {"cy_user", "du_sn"},
        {"cy_duty", "du_sn", Unique},
        {"cy_admin", "a_sn", Unique},
        {"cy_admin", "a_name"},
        {"cy_admin", "r_sn"},
        {"cy_role", "r_sn", Unique},
        {"cy_company", "c_sn", Unique},
        {"cy_goodsclass", "gc_sn", Unique},
        {"cy_goodsclass", "gc_cid", Unique},
        {"cy_goodsclass", "gc_pid"},
        {"cy_goods", "g_sn", Unique},
        {"cy_goods", "gc_cid"},
        {"cy_goods", "gc_sn"},
        {"cy_dw", "dw_sn", Unique},
        {"cy_jhd", "gl_djh"},
        {"cy_jhd", "g_sn"},
        {"cy_jhd", "j_jhrq"},
        {"cy_tempspxf", "a_name"},
        {"cy_hyxx", "hy_sn", Unique},
        {"cy_hyxx", "hy_bh", Unique},
        {"cy_hyxx", "hy_jm"},
        {"cy_hyxx", "hy_name"},
        {"cy_hyxx", "hk_sn"},
        {"cy_hyxx", "hy_fsn"},
        {"cy_hyxx", "hy_dqrq"},
        {"cy_hyxx", "yg_sn"},
        // A visit joined to its member's card type reads the member's number
        // and type from this index alone, not from the member's whole row.
        {"cy_hyxx", "hy_sn,hk_sn"},
        {"cy_jsxq", "js_sn", Unique},
        {"cy_hyjfjl", "hy_sn"},
        {"cy_hyjfjl", "hy_sn,xf_rq"},
        {"cy_hyjfjl", "xf_rq"},
        {"cy_log", "log_time"},
        {"cy_ygczjl", "hy_sn,yc_rq"},
        {"cy_ygczjl", "yg_sn"},
        {"cy_ygczjl", "yc_rq"},
        {"cy_ygjf", "hy_sn,yj_rq"},
        {"cy_ygjf", "yg_sn"},
        {"cy_ygjf", "yj_rq"},
        {"cy_hybk", "hy_sn,hb_rq"},
        {"cy_hybk", "hb_rq"},
        {"cy_hyqj", "hy_sn"},
        {"cy_hyqj", "hy_sn,hq_begin"},
        {"cy_hyqj", "hq_qjrq"},
        {"cy_sjjl", "sj_sn", Unique},
        {"cy_sjjl", "hy_sn,sj_rq"},
        {"cy_sjjl", "sj_rq"},
        {"cy_sjxm", "sx_sn", Unique},
        {"cy_sjxf", "hy_sn"},
        {"cy_sjxf", "hy_sn,sx_rq"},
        {"cy_sjxf", "sj_sn"},
        {"cy_sjxf", "sx_rq"},
        {"cy_tx", "hy_sn"},
        {"cy_tx", "hy_sn,tx_tjsj"},
        {"cy_tx", "tx_tjsj"},
        {"cy_hysk", "hy_sn"},
        {"cy_hysk", "hy_sn,hs_rq"},
        {"cy_hysk", "hs_rq"},
        // The visits still marked in the club: few at any time, so closing
        // the earlier days' ones at each start of the terminal reads only
        // them, not every visit of the club.
        {"cy_hysk", "hs_rq", false, "hs_zt=0", "open"},
        {"cy_hyxf", "hy_sn"},
        {"cy_hyxf", "hy_sn,hx_rq"},
        // The console's purchase totals of a member (count, quantity and
        // amount, joined to the goods by code) are read from this index alone.
        {"cy_hyxf", "hy_sn,g_sn,hx_sl,hx_zje"},
        {"cy_hyxf", "hx_rq"},
        {"cy_hyxf", "g_sn"},
        {"cy_hyxf", "dh_id"},
        // The stock list's quantity sold of every goods is summed from this
        // index alone.
        {"cy_hyxf", "g_sn,hx_sl"},
        {"cy_hygd", "hy_sn,hg_rq"},
        {"cy_hygd", "hg_rq"},
        {"cy_hygd", "g_sn"},
        {"cy_jelj", "hy_sn,lj_rq"},
        {"cy_jelj", "lj_rq"},
        {"cy_sjlx", "lx_sn", Unique},
        {"cy_hysj", "hy_sn,hj_rq"},
        {"cy_hysj", "lx_sn"},
        {"cy_hysj", "hj_rq"},
        {"cy_dhsp", "hy_sn"},
        {"cy_dhsp", "hy_sn,dh_rq"},
        {"cy_dhsp", "dh_rq"},
        {"cy_dhsp", "g_sn"},
        {"cy_dhsptmp", "a_name"},
        {"cy_yxhy", "yx_rq"},
    };
    // ensureIndexes builds any entry here that an opened club lacks, recognising it by name only.
    // A new entry therefore reaches old databases on their next open, but changing only the unique
    // flag or where text of an entry keeps its name, so old databases keep their old index; an
    // index whose entry is removed is not dropped there either.
    return all;
}

namespace {

// A whole amount in the stored form of the Money columns, through Money::fromInt and toDb, which
// is the form Money::fromDb reads back, as loadParameters does for cs_ygje; yuan(0) gives zero.
QVariant yuan(int whole) { return db::Money::fromInt(whole).toDb(); }
// Seeded bit values: -1 for on and 0 for off.
QVariant on() { return -1; }
QVariant off() { return 0; }
// An empty text, stored as such rather than as null.
QVariant blank() { return QStringLiteral(""); }
// Thirty-two "1"s, the seeded role's rights text: hasRight answers true for positions 1 to 32 of
// each rights column and false from 33 on, where the position exceeds the text's length.
QString granted() { return QString(32, QLatin1Char('1')); }

}  // namespace

// Each entry reads {table, columns, rows}, and each row lists its values in the order of its
// columns. Tables without an entry start empty: cy_backup has none, so on a new database
// loadParameters leaves back_sj 0 and back_auto and back_exit empty, and cy_hyxx starts with no
// members.
const std::vector<Seed> &seeds()
{
    // Seed rows refer to each other by code: du_sn of the user row and r_sn of the admin row are
    // the codes of the first duty row and of the role row, and every i_fieldid of cy_import is a
    // cy_hyxx column, which getImportField returns for its caption. The admin's blank a_pwd is
    // what verifyPassword takes as no password, matching only an empty typed one. With 1011 and
    // 1012 under the root, getNextClassSn gives a new class under the root 1013, and a first class
    // under 1011 gets 1011100.
    static const std::vector<Seed> all = {
        {"cy_user",
         {"u_sn", "u_name", "u_jm", "u_zt", "u_tele", "u_address", "u_note", "du_sn"},
         {{"100001", QStringLiteral("小张"), "XZ", QStringLiteral("正常"), blank(), blank(), blank(), "100001"}}},
        {"cy_duty",
         {"du_sn", "du_name"},
         {{"100001", QStringLiteral("健身教练")},
          {"100002", QStringLiteral("会籍顾问")},
          {"100003", QStringLiteral("私人教练")}}},
        {"cy_admin",
         {"a_sn", "a_name", "r_sn", "a_pwd", "a_zreoje"},
         {{"100001", "admin", "100001", blank(), yuan(0)}}},
        {"cy_role",
         {"r_sn", "r_name", "hyxf", "hygl", "tjbb", "spsz", "xtsz"},
         {{"100001", QStringLiteral("系统管理员"), granted(), granted(), granted(), granted(), granted()}}},
        {"cy_xtcs",
         {"cs_mfje", "cs_lkcxs", "cs_jsrjf", "cs_dhjf", "cs_dhts", "cs_mhcx", "cs_qcxx", "cs_srtx", "cs_hytx",
          "cs_ygtx", "cs_ygky", "cs_ygje", "cs_txck", "cs_tcsk"},
         {{10, off(), 10, 50, 1, on(), off(), 5, 30, 5, on(), yuan(0), on(), off()}}},
        {"cy_print",
         {"pp_dyxp", "pp_dkqx", "pp_zdqz", "pp_dyfs", "pp_dyj", "pp_bt1", "pp_bt2", "pp_jz1", "pp_jz2",
          "pp_khs", "pp_fs", "pp_xfjf", "pp_fkfs", "pp_jedx", "pp_bzxx"},
         {{off(), off(), off(), 0, "0", QStringLiteral("澄川旗舰店"), QStringLiteral("欢迎惠顾"),
           QStringLiteral("欢迎使用澄川进销存"), QStringLiteral("管理软件 澄川是专家"), "6", "1", off(), off(),
           off(), on()}}},
        // The club enters its own telephone on the company page; the row
        // starts with an empty one.
        {"cy_company",
         {"c_sn", "c_name", "c_jc", "c_tele"},
         {{"100001", QStringLiteral("澄川信息技术有限公司"), QStringLiteral("澄川公司"), blank()}}},
        // Inserted in this order so that the root gets id 1.
        {"cy_goodsclass",
         {"gc_sn", "gc_name", "gc_jm", "gc_pid", "gc_cid"},
         {{QVariant(), QStringLiteral("所有类别"), QVariant(), 0, 1},
          {"1011", QStringLiteral("服务类"), "FWL", 1, 2},
          {"1012", QStringLiteral("商品类"), "SPL", 1, 3}}},
        // The item that stands for membership days bought with points.
        {"cy_goods",
         {"g_sn", "g_name", "g_jm", "g_jj", "g_sj", "g_bz", "g_kc", "g_cbj", "g_cgpl", "g_xspl", "g_jy",
          "g_zdzk", "g_jrkc", "g_dhsp", "g_dhjf", "g_rgfw", "gc_cid", "gc_sn"},
         {{"000000", QStringLiteral("积分换会籍"), "JFHHJ", yuan(0), yuan(0), blank(), yuan(0), yuan(0), 0, 0, off(),
           yuan(0), off(), on(), yuan(0), off(), 1, blank()}}},
        {"cy_dw",
         {"dw_sn", "dw_name"},
         {{"1001", QStringLiteral("瓶")},
          {"1002", QStringLiteral("箱")},
          {"1003", QStringLiteral("袋")},
          {"1004", QStringLiteral("盒")},
          {"1005", QStringLiteral("张")},
          {"1006", QStringLiteral("次")}}},
        {"cy_import",
         {"i_fieldid", "i_fieldname", "i_tablename"},
         {{"hy_bh", QStringLiteral("会员卡号"), "cy_hyxx"},
          {"hy_name", QStringLiteral("会员姓名"), "cy_hyxx"},
          {"hy_sex", QStringLiteral("性别"), "cy_hyxx"},
          {"hy_jrrq", QStringLiteral("加入日期"), "cy_hyxx"},
          {"hy_kkrq", QStringLiteral("开卡日期"), "cy_hyxx"},
          {"hy_dqrq", QStringLiteral("到期日期"), "cy_hyxx"},
          {"hy_zje", QStringLiteral("消费总额"), "cy_hyxx"},
          {"hy_jf", QStringLiteral("会员积分"), "cy_hyxx"},
          {"hy_zhje", QStringLiteral("卡内余额"), "cy_hyxx"},
          {"hy_mobile", QStringLiteral("移动电话"), "cy_hyxx"},
          {"hy_tele", QStringLiteral("固定电话"), "cy_hyxx"},
          {"hy_sr", QStringLiteral("会员生日"), "cy_hyxx"},
          {"hy_jl", QStringLiteral("健身教练"), "cy_hyxx"},
          {"hy_hjgw", QStringLiteral("会籍顾问"), "cy_hyxx"},
          {"hy_note", QStringLiteral("备注说明"), "cy_hyxx"}}},
        {"cy_sjlx",
         {"lx_sn", "lx_name", "lx_val"},
         {{"1001", QStringLiteral("会籍赠送"), off()},
          {"1002", QStringLiteral("私教赠送"), off()},
          {"1003", QStringLiteral("其他事件"), off()},
          {"1004", QStringLiteral("推荐会员数"), on()}}},
        {"cy_printset",
         {"pp_zjdy", "pp_dyj", "pp_dyzlx", "pp_bt1", "pp_bt2", "pp_jz1", "pp_jz2", "pp_hykh", "pp_hyxm",
          "pp_hylx", "pp_ljsk", "pp_ljxf", "pp_knye", "pp_hyjf", "pp_sycs", "pp_ygbh", "pp_dqrq", "pp_txnr",
          "pp_jsjl"},
         {{off(), 0, "76mm", QStringLiteral("澄川旗舰店"), QStringLiteral("欢迎惠顾"),
           QStringLiteral("欢迎使用澄川软件"), QStringLiteral("管理软件 澄川是专家"), off(), off(), off(), off(),
           off(), off(), off(), off(), off(), off(), off(), off()}}},
    };
    // recreateTable inserts these rows after the table's indexes, so a seed row that breaks a
    // unique index makes that rebuild throw.
    return all;
}

}  // namespace db::schema
