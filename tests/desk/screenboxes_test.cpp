/*
 * Checks two behaviours of the text boxes in several dialogs: password line edits show a star per
 * character, and Tab in a multi-line box moves focus without changing the text. Each row of a
 * table builds a fresh screen, and a unique_ptr deletes it before the next row is built. The test
 * gathers every child of the relevant kind and compares the gathered names with the row's list, so
 * an extra or a missing box fails as well as a wrong behaviour. The password check runs twice,
 * with the application's current style sheet and then with a line-edit style sheet, and restores
 * the original afterwards.
 */
#include "deskfixture.h"

#include "admin/tf_admin_sele.h"
#include "admin/tf_pwdmodi.h"
#include "app/tf_login.h"
#include "desk/tf_mainform.h"
#include "members/tf_hygl_add.h"
#include "members/tf_hygl_hk.h"
#include "members/tf_hygl_modi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>
#include <memory>

// The boxes the screens share: a password box shows "*" for every character
// typed, and Tab in a multi-line box moves on to the next control instead of
// typing a tab into the text.
class ScreenBoxesTest : public DeskTest {
protected:
    // One dialog under test: a label for failure output, a factory that returns a new unparented
    // widget, and the object names the scan must find.
    struct Screen {
        const char *name;
        std::function<QWidget *()> make;
        QStringList boxes;  // the screen's password boxes, or its multi-line boxes
    };

    // Clears the process-wide desk::console() before the base teardown, so a member or state left
    // by the main form does not reach the next test.
    void TearDown() override
    {
        desk::console().clear();
        DeskTest::TearDown();
    }
};

TEST_F(ScreenBoxesTest, PasswordBoxesShowStars)
{
    const Screen screens[] = {
        {"login", [] { return new app::TF_Login; }, {"tpwd"}},
        {"password change", [] { return new admin::TF_PwdModi; }, {"tOldPwd", "tnewpwd", "tnewpwd2"}},
        {"operator", [] { return new admin::TF_Admin_Sele; }, {"tpwd", "tpwd1"}},
        {"new member", [] { return new members::TF_Hygl_Add; }, {"hy_mm", "hy_mm1"}},
        {"member edit", [] { return new members::TF_Hygl_Modi; }, {"hy_mm", "hy_mm1"}},
        {"card change", [] { return new members::TF_Hygl_Hk; }, {"toldmm", "tmm", "tmm1"}},
    };
    // Without a skin, and under a skin's style sheet as the program runs.
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    // Kept so the second pass can be undone at the end of the test and later tests see the
    // original style sheet.
    const QString noSkin = application->styleSheet();
    // The same screens are checked under both style sheets, so a skin cannot undo the masking.
    for (const QString &skin : {noSkin, QStringLiteral("QLineEdit { border: 1px solid gray; }")}) {
        application->setStyleSheet(skin);
        for (const Screen &screen : screens) {
            // Each screen is deleted at the end of its iteration, before the next one is created.
            std::unique_ptr<QWidget> widget(screen.make());
            widget->show();
            QStringList masked;
            for (QLineEdit *box : widget->findChildren<QLineEdit *>()) {
                // Every echo mode other than Normal counts as masked, so NoEcho and
                // PasswordEchoOnEdit boxes must also be listed in the row.
                if (box->echoMode() == QLineEdit::Normal) continue;
                masked << box->objectName();
                // Four characters that include a quote and a dash must still show as exactly four
                // stars.
                box->setText(QStringLiteral("a'1-"));
                EXPECT_EQ(box->displayText(), QStringLiteral("****"))
                    << screen.name << " " << box->objectName().toStdString() << " skin " << skin.toStdString();
            }
            // Both lists are sorted because findChildren order need not follow the order the row
            // lists the names in.
            masked.sort();
            QStringList expected = screen.boxes;
            expected.sort();
            EXPECT_EQ(masked, expected) << screen.name;
        }
    }
    application->setStyleSheet(noSkin);
}

TEST_F(ScreenBoxesTest, TabLeavesAMultiLineBox)
{
    // The member gets a note so that the edit dialog opens with text already in its box; the
    // member-edit factory captures sn by value.
    const QString sn = addMember({{"hy_note", "旧备注"}});
    const Screen screens[] = {
        {"new member",
         [] {
             // prepare runs before the dialog is shown, so the box holds whatever prepare puts
             // there when Tab is pressed.
             auto *dialog = new members::TF_Hygl_Add;
             dialog->prepare();
             return dialog;
         },
         {"hy_note"}},
        {"member edit",
         [sn] {
             auto *dialog = new members::TF_Hygl_Modi;
             dialog->prepare(sn);
             return dialog;
         },
         {"hy_note"}},
        {"console", [] { return new desk::TF_MainForm(QVector<desk::MenuEntry>{}); }, {"hy_note"}},
    };
    for (const Screen &screen : screens) {
        std::unique_ptr<QWidget> widget(screen.make());
        widget->show();
        // Focus only moves between controls inside the active window, so the test requires
        // activation before it tests Tab.
        widget->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), widget.get()) << screen.name;
        QStringList memos;
        // Both QPlainTextEdit and QTextEdit count as multi-line boxes; every other child is
        // skipped.
        for (QWidget *memo : widget->findChildren<QWidget *>()) {
            auto *plain = qobject_cast<QPlainTextEdit *>(memo);
            auto *rich = qobject_cast<QTextEdit *>(memo);
            if (!plain && !rich) continue;
            memos << memo->objectName();
            // Reads the text from whichever of the two types the box is.
            const auto text = [plain, rich] { return plain ? plain->toPlainText() : rich->toPlainText(); };
            const QString before = text();
            memo->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), memo) << screen.name;
            // The event carries a tab character as its text, so a box that accepted Tab as input
            // would insert it and change the text.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            QApplication::sendEvent(memo, &tab);
            // The text must be unchanged and focus must have left the box.
            EXPECT_EQ(text(), before) << screen.name;
            EXPECT_NE(QApplication::focusWidget(), memo) << screen.name;
        }
        // Compared unsorted: each row names one box.
        EXPECT_EQ(memos, screen.boxes) << screen.name;
    }
}
