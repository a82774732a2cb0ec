#include "support/testdb.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "db/database.h"
#include "db/sql.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

void DbTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    setNow(QStringLiteral("2026-03-15 10:00:00"));
    const db::OpenResult result = db::openDatabase(dbPath());
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    app::Session &s = app::session();
    s = app::Session();
    s.currentOperator = QStringLiteral("admin");
    s.currentRole = QStringLiteral("100001");
    app::loadParameters();
}

void DbTest::TearDown()
{
    db::closeDatabase();
    db::Clock::setSystem();
}

QString DbTest::dbPath() const { return dir_.path() + QStringLiteral("/jsf.db"); }

void DbTest::setNow(const QString &moment)
{
    db::Clock::setFixed(QDateTime::fromString(moment, QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

std::string queryRows(const QString &sql)
{
    QStringList out;
    QSqlQuery q = db::exec(sql);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

QString addMember(const TestMember &member)
{
    QString sn = member.columns().value(QStringLiteral("hy_sn")).toString();
    if (sn.isEmpty())
        sn = QString::number(
            db::scalar(QStringLiteral("select coalesce(max(cast(hy_sn as integer)),100000)+1 from cy_hyxx")).toLongLong());
    QVariantMap row{{QStringLiteral("hy_sn"), sn},
                    {QStringLiteral("hy_bh"), QStringLiteral("HY") + sn},
                    {QStringLiteral("hy_name"), QStringLiteral("会员") + sn},
                    {QStringLiteral("hk_sn"), QStringLiteral("01")},
                    {QStringLiteral("hy_status"), 0},
                    {QStringLiteral("hy_kkrq"), QStringLiteral("2026-01-01")},
                    {QStringLiteral("hy_dqrq"), QStringLiteral("2026-12-31")},
                    {QStringLiteral("hy_yxcs"), 0},
                    {QStringLiteral("hy_yxts"), 0},
                    {QStringLiteral("hy_xfcs"), 0},
                    {QStringLiteral("hy_zhje"), 0},
                    {QStringLiteral("hy_jf"), 0},
                    {QStringLiteral("hy_zje"), 0},
                    {QStringLiteral("hy_fsn"), QStringLiteral("")}};
    for (auto it = member.columns().begin(); it != member.columns().end(); ++it) row[it.key()] = it.value();
    row[QStringLiteral("hy_sn")] = sn;
    QStringList marks;
    for (int i = 0; i < row.size(); ++i) marks << QStringLiteral("?");
    db::execSql(QStringLiteral("insert into cy_hyxx (%1) values (%2)")
                    .arg(row.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                row.values());
    return sn;
}

QByteArray writeForeignDatabase(const QString &path)
{
    const QString name = QStringLiteral("another program");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(path);
        EXPECT_TRUE(other.open());
        QSqlQuery q(other);
        EXPECT_TRUE(q.exec(QStringLiteral("create table customers (id integer primary key, name text)")));
        EXPECT_TRUE(q.exec(QStringLiteral("insert into customers (name) values ('someone')")));
        q.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}
