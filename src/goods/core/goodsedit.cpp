/*
 * Reads one goods row into the GoodsInput the goods dialog edits, joining its class for the class
 * name, and returns nullopt when no row has the id.
 */
#include "goods/core/goodsedit.h"

#include "db/sql.h"

#include <QSqlQuery>

namespace goods {

using db::Money;

std::optional<GoodsInput> loadGoodsForEdit(qint64 id)
{
    // The left join keeps a goods row whose class row is missing; gc_name then reads as null and
    // className becomes an empty string.
    QSqlQuery row = db::exec(QStringLiteral("select a.*,b.gc_name from cy_goods a left join cy_goodsclass b "
                                            "on a.gc_sn=b.gc_sn where a.id=?"),
                             {id});
    if (!row.next()) return std::nullopt;
    auto value = [&row](const char *field) { return row.value(QString::fromLatin1(field)); };
    GoodsInput goods;
    goods.id = id;
    goods.className = value("gc_name").toString();
    goods.classSn = value("gc_sn").toString();
    goods.classCid = value("gc_cid").toInt();
    goods.code = value("g_sn").toString();
    goods.name = value("g_name").toString();
    goods.unit = value("dw_name").toString();
    goods.remark = value("g_bz").toString();
    // Flag columns go through db::bitOn, while prices, stock and points all go through
    // Money::fromDb.
    goods.stocked = db::bitOn(value("g_jrkc"));
    goods.purchasePrice = Money::fromDb(value("g_jj"));
    goods.salePrice = Money::fromDb(value("g_sj"));
    goods.stock = Money::fromDb(value("g_kc"));
    goods.service = db::bitOn(value("g_rgfw"));
    goods.redeemable = db::bitOn(value("g_dhsp"));
    goods.points = Money::fromDb(value("g_dhjf"));
    return goods;
}

}  // namespace goods
