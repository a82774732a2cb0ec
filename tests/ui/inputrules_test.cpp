#include "ui/inputrules.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

// A password box shows one "*" per character typed, also under a skin: with
// the skin's style sheet in place before the box is made, or applied while
// the box is open (a skin chosen in the skin dialog).
TEST(InputRules, PasswordBoxesShowStarsUnderEverySkin)
{
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    const QString skin = QStringLiteral("QLineEdit { border: 1px solid #808080; padding: 2px; }");
    const QString before = application->styleSheet();

    QLineEdit plain;
    ui::starMasked(&plain);
    plain.setText(QStringLiteral("ab1"));
    EXPECT_EQ(plain.displayText(), QStringLiteral("***"));

    application->setStyleSheet(skin);
    EXPECT_EQ(plain.displayText(), QStringLiteral("***"));
    QLineEdit skinned;
    ui::starMasked(&skinned);
    skinned.setText(QStringLiteral("x-'"));
    EXPECT_EQ(skinned.displayText(), QStringLiteral("***"));
    // Masked before it has a parent, then placed in a window and shown.
    QWidget window;
    auto *placed = new QLineEdit;
    ui::starMasked(placed);
    placed->setParent(&window);
    window.show();
    placed->setText(QStringLiteral("12"));
    EXPECT_EQ(placed->displayText(), QStringLiteral("**"));

    application->setStyleSheet(before);
    EXPECT_EQ(skinned.displayText(), QStringLiteral("***"));
    EXPECT_EQ(placed->displayText(), QStringLiteral("**"));
    EXPECT_EQ(skinned.text(), QStringLiteral("x-'"));
}
