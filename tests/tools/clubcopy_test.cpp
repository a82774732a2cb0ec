// clubdata copy: the demo club to another database of the tests' engine
// (a server when the tests run on one) and back to a file gives the same
// club, table by table; a destination that already holds a club is refused.
#include "db/database.h"
#include "db/schema.h"
#include "db/sql.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

int clubdata(const QStringList &args, QString *errors = nullptr,
             const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/clubdata"), args);
    EXPECT_TRUE(tool.waitForFinished(120000));
    if (errors) *errors = QString::fromUtf8(tool.readAllStandardError());
    return tool.exitCode();
}

// Every table of the club at the location, row by row in id order.
QMap<QString, QByteArray> tablesOf(const QString &location)
{
    QMap<QString, QByteArray> tables;
    EXPECT_TRUE(db::openDatabase(location).ok) << location.toStdString();
    QStringList names = db::tableNames();
    names << QStringLiteral("cy_skin");
    for (const QString &table : names) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QSqlQuery q = db::exec(QStringLiteral("select * from %1 order by id").arg(table));
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                hash.addData((q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString()).toUtf8() + '|');
        tables.insert(table, hash.result().toHex());
    }
    db::closeDatabase();
    return tables;
}

class ClubCopyTest : public DbTest {};

TEST_F(ClubCopyTest, TheDemoClubCopiedAwayAndBackEqualsTheOriginal)
{
    db::closeDatabase();
    QTemporaryDir dir;
    const QString demo = dir.path() + QStringLiteral("/demo.db");
    QString errors;
    ASSERT_EQ(clubdata({"demo", "--members", "200", "--years", "1", "--seed", "3", "--until", "2026-03-15", "--db",
                        demo},
                       &errors),
              0)
        << errors.toStdString();
    const QString away = anotherDatabase();
    const QString back = dir.path() + QStringLiteral("/back.db");
    ASSERT_EQ(clubdata({"copy", "--from", demo, "--to", away}, &errors), 0) << errors.toStdString();
    ASSERT_EQ(clubdata({"copy", "--from", away, "--to", back}, &errors), 0) << errors.toStdString();

    const QMap<QString, QByteArray> original = tablesOf(demo);
    const QMap<QString, QByteArray> returned = tablesOf(back);
    for (auto it = original.begin(); it != original.end(); ++it)
        EXPECT_EQ(returned.value(it.key()), it.value()) << it.key().toStdString();

    // A club built and never used (as scripts/server leaves it) takes the copy.
    const QString built = anotherDatabase();
    ASSERT_EQ(clubdata({"init", "--db", built}, &errors), 0) << errors.toStdString();
    ASSERT_EQ(clubdata({"copy", "--from", demo, "--to", built}, &errors), 0) << errors.toStdString();

    // A club is never copied over another one.
    EXPECT_EQ(clubdata({"copy", "--from", demo, "--to", back}, &errors), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("already holds a club"))) << errors.toStdString();
    ASSERT_TRUE(db::openDatabase(dbPath()).ok);  // for the fixture's end
}

// The server's address, password and all, comes from the environment, not
// the command line that every user of the computer can read.
TEST_F(ClubCopyTest, TheAddressMayComeFromTheEnvironmentInsteadOfTheCommandLine)
{
    db::closeDatabase();
    QTemporaryDir dir;
    const QString demo = dir.path() + QStringLiteral("/demo.db");
    QString errors;
    ASSERT_EQ(clubdata({"demo", "--members", "30", "--years", "1", "--seed", "5", "--until", "2026-03-15", "--db", demo},
                       &errors),
              0)
        << errors.toStdString();
    const QString away = anotherDatabase();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("CLUB_DB"));
    EXPECT_EQ(clubdata({"copy", "--from", demo, "--to", "CLUB_DB"}, &errors, environment), 2);
    EXPECT_TRUE(errors.contains(QStringLiteral("CLUB_DB is named but not set"))) << errors.toStdString();

    environment.insert(QStringLiteral("CLUB_DB"), away);
    ASSERT_EQ(clubdata({"copy", "--from", demo, "--to", "CLUB_DB"}, &errors, environment), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("warning"))) << errors.toStdString();
    EXPECT_EQ(tablesOf(away), tablesOf(demo));

    // An address with its password in the command line is warned about.
    EXPECT_EQ(clubdata({"init", "--db", "postgresql://club:Secr3tPw9x@127.0.0.1:1/club"}, &errors), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("password in the command line"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("Secr3tPw9x"))) << errors.toStdString();
    ASSERT_TRUE(db::openDatabase(dbPath()).ok);  // for the fixture's end
}

}  // namespace
