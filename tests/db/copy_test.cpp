// A club copied to another database and back, across engines when the
// tests run on a server: the same rows with the same ids, money to the
// ten-thousandth, texts with their case, and counters that give no id of a
// deleted row again.
#include "support/testdb.h"

#include "db/copy.h"
#include "db/database.h"
#include "db/engine.h"
#include "db/schema.h"
#include "db/sql.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString Club = QStringLiteral("the club");
const QString Copy = QStringLiteral("the copy");
QString mainConnection() { return QLatin1String(QSqlDatabase::defaultConnection); }

// Every row of every table of the connection's club, in id order.
QByteArray content(const QString &name)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList tables = db::tableNames();
    tables << QStringLiteral("cy_skin");
    for (const QString &table : tables) {
        QSqlQuery q(QSqlDatabase::database(name, false));
        EXPECT_TRUE(q.exec(QStringLiteral("select * from %1 order by id").arg(table))) << table.toStdString();
        hash.addData(table.toUtf8() + ':');
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                hash.addData((q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString()).toUtf8() + '|');
    }
    return hash.result();
}

class CopyTest : public DbTest {
protected:
    void TearDown() override
    {
        db::closeConnection(Club);
        db::closeConnection(Copy);
        DbTest::TearDown();
    }
};

TEST_F(CopyTest, AClubCopiedAwayAndBackIsTheSameClub)
{
    addMember(TestMember().cardNo(QStringLiteral("Ab-01")).name(QStringLiteral("李小龙"))
                  .balance(db::Money::fromRaw(1234567890123)).points(db::Money::fromRaw(-5)));
    addMember(TestMember().cardNo(QStringLiteral("aB-02")).set("hy_note", QVariant()));
    const QString gone = addMember();
    const qint64 goneId = db::scalar(QStringLiteral("select id from cy_hyxx where hy_sn=?"), {gone}).toLongLong();
    fixtureWrite(QStringLiteral("delete from cy_hyxx where hy_sn=?"), {gone});
    fixtureWrite(QStringLiteral("update cy_skin set skin_name='Black'"));
    db::closeDatabase();
    ASSERT_TRUE(db::openConnection(dbPath(), Club).ok);

    // Away to a new file (from a server: across engines), then back to a
    // new club of the test's engine.
    QTemporaryDir away;
    const QString file = away.path() + QStringLiteral("/away.db");
    const db::OpenResult opened = db::openDatabase(file);
    ASSERT_TRUE(opened.ok && opened.created) << opened.error.toStdString();
    db::copyClub(Club, mainConnection());
    EXPECT_EQ(db::compareClubs(Club, mainConnection()), QStringList());
    EXPECT_EQ(content(Club), content(mainConnection()));
    db::closeDatabase();

    ASSERT_TRUE(db::openConnection(file, Copy).ok);
    const db::OpenResult back = db::openDatabase(anotherDatabase());
    ASSERT_TRUE(back.ok && back.created) << back.error.toStdString();
    db::copyClub(Copy, mainConnection());
    EXPECT_EQ(db::compareClubs(Club, mainConnection()), QStringList());
    EXPECT_EQ(content(Club), content(mainConnection()));
    EXPECT_EQ(db::getScalar(QStringLiteral("select hy_zhje from cy_hyxx where hy_bh='AB-01'")),
              QStringLiteral("1234567890123"));

    // The deleted member's id is not given again.
    const QString next = addMember();
    EXPECT_EQ(db::scalar(QStringLiteral("select id from cy_hyxx where hy_sn=?"), {next}).toLongLong(), goneId + 1);
}

TEST_F(CopyTest, ADifferenceIsNamedByTableAndColumn)
{
    addMember(TestMember().balance(db::Money::fromInt(5)));
    db::closeDatabase();
    ASSERT_TRUE(db::openConnection(dbPath(), Club).ok);
    ASSERT_TRUE(db::openDatabase(anotherDatabase()).ok);
    db::copyClub(Club, mainConnection());
    fixtureWrite(QStringLiteral("update cy_hyxx set hy_zhje=hy_zhje+1"));
    fixtureWrite(QStringLiteral("update cy_hyxx set hy_name=hy_name||'x'"));
    EXPECT_EQ(db::compareClubs(Club, mainConnection()),
              QStringList({QStringLiteral("cy_hyxx.hy_name: 8 <> 9"), QStringLiteral("cy_hyxx.hy_zhje: 50000 <> 50001")}));
}

}  // namespace
