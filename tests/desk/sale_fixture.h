#pragma once
#include "support/modal.h"
#include "db/money.h"
#include "db/sql.h"
#include "support/testdb.h"

// A club with one discount card (0.80), one member with a stored-value
// balance, two stock goods and one service.
//   G01 矿泉水  sale 5.00, purchase 2.00, stock 10
//   G02 毛巾    sale 20.00, purchase 12.00, stock 3
//   S01 按摩    sale 100.00, no stock, needs a serving staff member
class SaleFixture : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        fixtureWrite("insert into cy_hyklx (hk_sn,hk_name,hk_dzl) values ('01','金卡',?)", {m("0.8").toDb()});
        fixtureWrite("insert into cy_hyklx (hk_sn,hk_name,hk_dzl) values ('02','普通卡',NULL)");
        addMember(TestMember().sn("100001").cardNo("HY001").name("王芳").type("01").balance(m("100")));
        addMember(TestMember().sn("100002").cardNo("HY002").name("李强").type("02"));
        addGoods("G01", "矿泉水", "5", "2", "10", true, false);
        addGoods("G02", "毛巾", "20", "12", "3", true, false);
        addGoods("S01", "按摩", "100", "0", "0", false, true);
    }

    static db::Money m(const char *text) { return *db::Money::parse(QString::fromUtf8(text)); }

    static void addGoods(const char *sn, const char *name, const char *price, const char *purchase, const char *stock,
                         bool stocked, bool service)
    {
        fixtureWrite("insert into cy_goods (g_sn,g_name,g_jm,g_sj,g_jj,g_kc,g_jrkc,g_rgfw,g_jy,g_xspl,dw_name,gc_sn,"
                     "gc_cid) values (?,?,'',?,?,?,?,?,0,0,'瓶','1012',3)",
                     {sn, QString::fromUtf8(name), m(price).toDb(), m(purchase).toDb(), m(stock).toDb(),
                      db::bit(stocked), db::bit(service)});
    }

    static db::Money moneyOf(const QString &sql, const QVariantList &binds = {})
    {
        return db::Money::fromDb(db::scalar(sql, binds));
    }
    static db::Money stockOf(const char *gSn) { return moneyOf("select g_kc from cy_goods where g_sn=?", {gSn}); }
    static db::Money balanceOf(const char *hySn)
    {
        return moneyOf("select hy_zhje from cy_hyxx where hy_sn=?", {hySn});
    }
    static int count(const QString &sql, const QVariantList &binds = {}) { return db::scalar(sql, binds).toInt(); }
};

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

// Runs `drive` on the next modal dialog that opens (a payment dialog, the
// line editor...) while the test is inside the click that opens it.
inline void whenModalOpens(std::function<void(QDialog *)> drive) { onNextModal(std::move(drive)); }

template <typename T>
T *named(const QObject *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}
