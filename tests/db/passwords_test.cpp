/*
 * Tests db::hashPassword and db::verifyPassword. A blank or spaces-only password is stored as
 * empty text, and only blank input opens it. Any other password is stored as salted argon2id text
 * that contains no part of it. Spaces around the typed text are ignored, but letter case is not.
 */
#include "db/passwords.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

TEST(PasswordTest, EmptyPasswordStaysEmptyAndOpensOnlyWithNothing)
{
    EXPECT_TRUE(db::hashPassword(QString()).isEmpty());
    EXPECT_TRUE(db::hashPassword(QStringLiteral("   ")).isEmpty());
    EXPECT_TRUE(db::verifyPassword(QString(), QString()));
    EXPECT_TRUE(db::verifyPassword(QString(), QStringLiteral("  ")));
    EXPECT_FALSE(db::verifyPassword(QString(), QStringLiteral("x")));
}

TEST(PasswordTest, HashOpensWithTheSameKeystrokesOnly)
{
    const QString stored = db::hashPassword(QStringLiteral(" pa-ss'1 "));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(stored.contains(QStringLiteral("pa-ss")));
    struct Case {
        QString typed;
        bool opens;
    };
    // The stored password had spaces at both ends, and "pa-ss'1  " still opens it, while a changed
    // case or a missing character does not.
    const QList<Case> cases = {
        {QStringLiteral("pa-ss'1"), true},  {QStringLiteral("pa-ss'1  "), true},
        {QStringLiteral("pass'1"), false},  {QStringLiteral("PA-SS'1"), false},
        {QString(), false},
    };
    for (const Case &c : cases) EXPECT_EQ(db::verifyPassword(stored, c.typed), c.opens) << c.typed.toStdString();
    // Salted: the same password never gives the same stored text twice.
    EXPECT_NE(db::hashPassword(QStringLiteral("pa-ss'1")), stored);
}

}  // namespace
