/*
 * Tests that unit and class removal check usage again at the moment of deletion, not only in the
 * earlier question. Each test passes the earlier check, adds goods through fixtureWrite as if from
 * another desk, and expects the removal to be refused and the rows kept. After those goods are
 * deleted, the same removal goes through.
 */
#include "db/sql.h"
#include "goods/core/catalogue.h"
#include "goods/core/catalogue.h"
#include "goods/core/units.h"
#include "support/testdb.h"

using namespace goods;

namespace {

// Goods filed under a class code with a unit, as another desk would add them.
void addGoods(const QString &sn, const QString &classSn, const QString &unit)
{
    // The code doubles as the name, and g_jy 0 leaves the goods enabled.
    fixtureWrite(QStringLiteral("insert into cy_goods (g_sn,g_name,gc_sn,dw_name,g_jy) values (?,?,?,?,0)"),
                 {sn, sn, classSn, unit});
}

}  // namespace

class GoodsDeleteTest : public DbTest {};

TEST_F(GoodsDeleteTest, AUnitTakenIntoUseAfterTheQuestionIsNotDeleted)
{
    const QString unit = QStringLiteral("张");
    const qint64 id = db::scalar(QStringLiteral("select id from cy_dw where dw_name=?"), {unit}).toLongLong();
    ASSERT_EQ(unitDeleteRefusal(unit), QString());  // the check before the question passes
    addGoods(QStringLiteral("G01"), QStringLiteral("1012"), unit);

    // removeUnit finds 张 in use by G01 and keeps the row.
    EXPECT_EQ(removeUnit(id), msg::unitInUse());
    EXPECT_TRUE(db::exists(QStringLiteral("select id from cy_dw where id=?"), {id}));

    fixtureWrite(QStringLiteral("delete from cy_goods where g_sn='G01'"));
    EXPECT_EQ(removeUnit(id), QString());
    EXPECT_FALSE(db::exists(QStringLiteral("select id from cy_dw where id=?"), {id}));
}

TEST_F(GoodsDeleteTest, AClassWhoseBranchGetsGoodsAfterTheQuestionIsNotDeleted)
{
    const int cid = createClass(3).cid;  // under "商品类"
    const int below = createClass(cid).cid;
    ASSERT_NE(below, 0);
    ASSERT_TRUE(checkClassDelete(cid, true).deletable);  // the check before the question passes
    // The goods sit under the grandchild's code, so only a check of the whole branch finds them.
    addGoods(QStringLiteral("G01"), findClass(below).sn, QStringLiteral("瓶"));

    // Both the class and its sub-class survive the refused removal.
    EXPECT_EQ(removeClassBranch(cid, true), msg::classHasGoods());
    EXPECT_NE(findClass(cid).cid, 0);
    EXPECT_NE(findClass(below).cid, 0);

    fixtureWrite(QStringLiteral("delete from cy_goods where g_sn='G01'"));
    EXPECT_EQ(removeClassBranch(cid, true), QString());
    EXPECT_EQ(findClass(cid).cid, 0);
    EXPECT_EQ(findClass(below).cid, 0);
}
