// The demo club that clubdata writes: its counters agree with its ledgers as
// the desk's own actions keep them, and a seed always gives the same club.
#include "db/database.h"
#include "db/sql.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The club's present: "--until" and a day, or "--now" and a moment.
QString generate(const QTemporaryDir &dir, const QString &name, const QString &seed,
                 const QStringList &present = {QStringLiteral("--until"), QStringLiteral("2026-03-15")})
{
    const QString path = dir.path() + QLatin1Char('/') + name;
    QProcess tool;
    tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/clubdata"),
               QStringList{QStringLiteral("demo"), QStringLiteral("--members"), QStringLiteral("400"),
                           QStringLiteral("--years"), QStringLiteral("2"), QStringLiteral("--seed"), seed,
                           QStringLiteral("--db"), path}
                   + present);
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return path;
}


// Every row of every table, in id order: the club's content.
QByteArray content()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &table : db::connection().tables()) {
        if (table == QLatin1String("cy_skin")) continue;
        QSqlQuery q = db::exec(QStringLiteral("select * from %1 order by 1").arg(table));
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i) hash.addData(q.value(i).toString().toUtf8() + '|');
    }
    return hash.result();
}

class ClubDataTest : public ::testing::Test {
protected:
    void TearDown() override { db::closeDatabase(); }
    QTemporaryDir dir;
};

TEST_F(ClubDataTest, CountersAgreeWithTheLedgers)
{
    const QString path = generate(dir, QStringLiteral("club.db"), QStringLiteral("5"));
    ASSERT_TRUE(db::openDatabase(path).ok);
    EXPECT_EQ(db::scalar(QStringLiteral("select count(*) from cy_hyxx")).toInt(), 400);
    for (const char *table : {"cy_hysk", "cy_hyxf", "cy_jelj", "cy_hyjfjl", "cy_hyqj", "cy_ygczjl", "cy_jhd"})
        EXPECT_GT(db::scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(), 0) << table;
    // Returns, top-ups, renewals, every payment kind of a sale.
    EXPECT_GT(db::scalar(QStringLiteral("select count(*) from cy_jelj where lj_je<0")).toInt(), 0);
    EXPECT_EQ(queryRows(QStringLiteral("select group_concat(xf_czbz,'') from (select distinct xf_czbz from cy_hyjfjl "
                                  "order by xf_czbz)")),
              "KX");
    EXPECT_EQ(db::scalar(QStringLiteral("select count(distinct hx_fkfs) from cy_hyxf")).toInt(), 4);

    // Total consumption, stored value and points.
    EXPECT_EQ(queryRows(QStringLiteral("select hy_sn from cy_hyxx a where hy_zje<>"
                                  "(select coalesce(sum(lj_je),0) from cy_jelj j where j.hy_sn=a.hy_sn)")),
              "");
    EXPECT_EQ(queryRows(QStringLiteral("select hy_sn from cy_hyxx a where hy_zhje<0 or hy_zhje<>"
                                  "(select coalesce(sum(xf_je),0) from cy_hyjfjl p where p.hy_sn=a.hy_sn and xf_czbz='')"
                                  "-(select coalesce(sum(lj_czk),0) from cy_jelj j where j.hy_sn=a.hy_sn)")),
              "");
    EXPECT_EQ(queryRows(QStringLiteral(
                  "select hy_sn from cy_hyxx a where hy_jf<>10000*("
                  "(select coalesce(sum(lj_je/100000),0) from cy_jelj j where j.hy_sn=a.hy_sn)"
                  "+(select coalesce(sum(p.xf_je/100000),0) from cy_hyjfjl p,cy_hyxx i where p.hy_sn=i.hy_sn "
                  "and i.hy_fsn=a.hy_sn and p.xf_czbz<>'K'))")),
              "");
    // A settlement's lines add up to it; goods stock and sales counters.
    EXPECT_EQ(queryRows(QStringLiteral("select hy_sn,lj_rq,sum(lj_je) from cy_jelj group by hy_sn,lj_rq except "
                                  "select hy_sn,hx_rq,sum(hx_zje) from cy_hyxf group by hy_sn,hx_rq")),
              "");
    EXPECT_EQ(queryRows(QStringLiteral("select g_sn from cy_goods g where g_jrkc<>0 and (g_kc<0 or g_kc<>"
                                  "(select coalesce(sum(j_sl),0) from cy_jhd j where j.g_sn=g.g_sn)"
                                  "-(select coalesce(sum(hx_sl),0) from cy_hyxf x where x.g_sn=g.g_sn))")),
              "");
    EXPECT_EQ(queryRows(QStringLiteral("select g_sn from cy_goods g where g_xspl<>"
                                  "(select count(*) from cy_hyxf x where x.g_sn=g.g_sn)")),
              "");
    // Visits: a card that counts visits, never changed to another type, has
    // one visit taken off for each visit row; none goes below zero.
    EXPECT_EQ(queryRows(QStringLiteral(
                  "select a.hy_sn from cy_hyxx a,cy_hyklx b where a.hk_sn=b.hk_sn and b.hk_iscs<>0 "
                  "and not exists (select 1 from cy_hyjfjl p where p.hy_sn=a.hy_sn and p.xf_czbz in ('K','X') "
                  "and p.xf_ztsm not like '%'||b.hk_name) "
                  "and a.hy_xfcs<>(select count(*) from cy_hysk s where s.hy_sn=a.hy_sn)")),
              "");
    EXPECT_EQ(queryRows(QStringLiteral("select hy_sn from cy_hyxx where hy_yxcs<0 or hy_xfcs>"
                                  "(select count(*) from cy_hysk s where s.hy_sn=cy_hyxx.hy_sn)")),
              "");
    // One first payment per member; an expiry that has come means expired.
    EXPECT_EQ(queryRows(QStringLiteral("select hy_sn from cy_hyxx a where (select count(*) from cy_hyjfjl p "
                                  "where p.hy_sn=a.hy_sn and xf_czbz='K')<>1")),
              "");
    EXPECT_EQ(queryRows(QStringLiteral("select hy_sn from cy_hyxx where hy_status=0 and hy_dqrq<>'' and hy_dqrq<='2026-03-15'")),
              "");
    // A rented locker has one holder, a member holds one locker.
    EXPECT_EQ(queryRows(QStringLiteral("select yg_sn from cy_ygxx y where yg_zt=1 and "
                                  "(select count(*) from cy_hyxx a where a.yg_sn=y.yg_sn)<>1")),
              "");
    EXPECT_EQ(queryRows(QStringLiteral("select hy_bh from cy_hyxx group by hy_bh having count(*)>1")), "");
}

// Every moment of business (visits, sales, payments, the log, rentals,
// receipts, leave records, joining and opening) of the open database at or
// before the moment: the rows that are later.
std::string rowsAfter(const QString &moment)
{
    const char *const columns[][2] = {
        {"cy_hysk", "hs_rq"},   {"cy_hyxf", "hx_rq"},   {"cy_jelj", "lj_rq"}, {"cy_hyjfjl", "xf_rq"},
        {"cy_log", "log_time"}, {"cy_ygczjl", "yc_rq"}, {"cy_ygjf", "yj_rq"}, {"cy_jhd", "j_jhrq"},
        {"cy_hyqj", "hq_qjrq"}, {"cy_hyxx", "hy_jrrq"}, {"cy_hyxx", "hy_kkrq"},
    };
    std::string later;
    for (const auto &c : columns)
        later += queryRows(QStringLiteral("select '%2.%1',%1 from %2 where %1>'%3' limit 3")
                               .arg(QLatin1String(c[1]), QLatin1String(c[0]), moment));
    return later;
}

// Nothing the club did lies after its present moment; its business runs up
// to the last day that closed before it.
TEST_F(ClubDataTest, NothingLiesAfterThePresentMoment)
{
    const QString path = generate(dir, QStringLiteral("club.db"), QStringLiteral("5"),
                                  {QStringLiteral("--now"), QStringLiteral("2026-03-15 10:30:00")});
    ASSERT_TRUE(db::openDatabase(path).ok);
    EXPECT_EQ(rowsAfter(QStringLiteral("2026-03-15 10:30:00")), "");
    // The last week was a week of business, the present day has not begun.
    EXPECT_GT(db::scalar(QStringLiteral("select count(*) from cy_hysk where hs_rq>='2026-03-08'")).toInt(), 0);
    EXPECT_EQ(db::scalar(QStringLiteral("select count(*) from cy_hysk where hs_rq>='2026-03-15'")).toInt(), 0);
    // A card whose expiry is today is expired today.
    EXPECT_EQ(queryRows(QStringLiteral("select hy_sn from cy_hyxx where hy_status=0 and hy_dqrq<>'' "
                                       "and hy_dqrq<='2026-03-15'")),
              "");
    db::closeDatabase();

    // Without a present of its own the club's present is the system clock.
    const QString now = generate(dir, QStringLiteral("now.db"), QStringLiteral("5"), {});
    const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    ASSERT_TRUE(db::openDatabase(now).ok);
    EXPECT_EQ(rowsAfter(after), "");
}

TEST_F(ClubDataTest, ASeedGivesTheSameClub)
{
    const QString first = generate(dir, QStringLiteral("a.db"), QStringLiteral("9"));
    const QString second = generate(dir, QStringLiteral("b.db"), QStringLiteral("9"));
    const QString other = generate(dir, QStringLiteral("c.db"), QStringLiteral("10"));
    QByteArray hashes[3];
    int i = 0;
    for (const QString &path : {first, second, other}) {
        ASSERT_TRUE(db::openDatabase(path).ok);
        hashes[i++] = content();
        db::closeDatabase();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_NE(hashes[0], hashes[2]);
}

}  // namespace
