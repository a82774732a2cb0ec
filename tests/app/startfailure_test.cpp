// The start-up error of a club on a server: the terminal faces members, so
// the address is shown without its password, and the server is called one.
#include "db/database.h"
#include "ui/messages.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerStartFailure, TheAddressIsShownWithoutItsPassword)
{
    db::OpenResult failed;
    failed.error = QStringLiteral("connection refused");
    const QString forms[] = {
        QStringLiteral("postgresql://club:Secr3tPw9x@db.example:5433/club"),
        QStringLiteral("postgresql://club@db.example:5433/club?password=Secr3tPw9x&sslmode=prefer"),
        QStringLiteral("postgres://club:Secr3tPw9x@db.example/club?connect_timeout=3"),
    };
    for (const QString &address : forms) {
        const QString text = ui::openFailureText(address, failed);
        EXPECT_FALSE(text.contains(QStringLiteral("Secr3tPw9x"))) << text.toStdString();
        EXPECT_TRUE(text.startsWith(QStringLiteral("无法使用数据库服务器："))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("club@db.example"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("connection refused"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("文件"))) << text.toStdString();
    }
}

}  // namespace
