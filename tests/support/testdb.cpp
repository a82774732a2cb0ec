#include "support/testdb.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "db/database.h"
#include "db/sql.h"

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
