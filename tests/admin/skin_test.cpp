/*
 * Tests the skins. app::skinNames lists them, and app::applySkin replaces the application-wide
 * style sheet with the named skin, reporting failure. storeSkin, storedSkin and applyStoredSkin
 * keep the choice in cy_skin, and TF_Skin previews and confirms one. The colour checks pull the
 * first #rrggbb value after a selector and property out of the sheet and compare colours by
 * relative luminance contrast. TearDown empties the application sheet so one test's skin does not
 * carry into the next.
 */
#include "admin/tf_skin.h"
#include "admintest.h"
#include "app/skin.h"
#include "db/sql.h"
#include "ui/messages.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QtMath>

namespace {

class SkinTest : public DbTest {
protected:
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        DbTest::TearDown();
    }
    // With one row the text is just that skin name.
    static QString storedRows() { return QString::fromStdString(queryRows(QStringLiteral("select skin_name from cy_skin"))); }
};

// Relative luminance and contrast as the accessibility guidelines define them.
double luminance(const QColor &c)
{
    // Converts an sRGB channel to linear light. For example, 0.5 gives ((0.5+0.055)/1.055)^2.4,
    // about 0.214.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : qPow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // Ranges from 1 (same colour) to 21: white on black gives (1+0.05)/(0+0.05) = 21.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}
QColor firstColour(const QString &sheet, const QString &selectorAndProperty)
{
    // The lazy [^}]*? keeps the match inside the first block that contains the selector. With no
    // match the captured text is empty and the QColor is invalid.
    const QRegularExpression re(selectorAndProperty + QStringLiteral("[^}]*?(#[0-9a-fA-F]{6})"));
    return QColor(re.match(sheet).captured(1));
}

TEST_F(SkinTest, OffersTheTwentyNineNamesInOrder)
{
    const QStringList expected = {
        "Black", "Blue", "Caramel", "Coffee", "DarkRoom", "DarkSide", "Foggy", "GlassOceans", "iMaginary", "Lilian",
        "LiquidSky", "LondonLiquidSky", "McSkin", "MoneyTwins", "Office2007Black", "Office2007Blue", "Office2007Green",
        "Office2007Pink", "Office2007Silver", "Office2010Black", "Office2010Blue", "Office2010Silver", "Pumpkin",
        "Seven", "Sharp", "Silver", "SpringTime", "Stardust", "Summer2008"};
    EXPECT_EQ(app::skinNames(), expected);
    admin::TF_Skin dialog;
    auto *list = child<QComboBox>(&dialog, "comSkin");
    QStringList offered;
    for (int i = 0; i < list->count(); ++i) offered << list->itemText(i);
    // The dialog offers the same names in the same order.
    EXPECT_EQ(offered, expected);
}

TEST_F(SkinTest, EveryNameHasItsOwnReadableLook)
{
    QSet<QString> sheets;
    for (const QString &name : app::skinNames()) {
        ASSERT_TRUE(app::applySkin(name)) << name.toStdString();
        const QString sheet = qApp->styleSheet();
        sheets.insert(sheet);
        // Text on the windows and in the boxes stands out from what is behind it.
        const QColor windowText = firstColour(sheet, QStringLiteral("QWidget \\{[^}]*?color:"));
        const QColor window = firstColour(sheet, QStringLiteral("QMainWindow, QDialog \\{[^}]*?background:"));
        // The space before color keeps hyphenated properties such as selection-color from
        // matching.
        const QColor boxText = firstColour(sheet, QStringLiteral("QTableView \\{[^}]*? color:"));
        const QColor box = firstColour(sheet, QStringLiteral("QTableView \\{[^}]*?background:"));
        ASSERT_TRUE(windowText.isValid() && window.isValid() && boxText.isValid() && box.isValid()) << name.toStdString();
        // Text must reach 7:1 against its background.
        EXPECT_GE(contrast(windowText, window), 7.0) << name.toStdString();
        EXPECT_GE(contrast(boxText, box), 7.0) << name.toStdString();
    }
    // Distinct sheets for every name, so no two skins look the same.
    EXPECT_EQ(sheets.size(), app::skinNames().size());
}

// A keyboard user sees where Tab went: every skin frames the control with
// the focus (buttons, boxes, lists, grids) in a colour that stands out from
// the window and the boxes, and the frame is drawn.
TEST_F(SkinTest, EveryNameMarksTheFocus)
{
    const char *const marked[] = {"QPushButton", "QToolButton", "QLineEdit", "QComboBox", "QListView", "QTreeView",
                                  "QTableView", "QCheckBox"};
    for (const QString &name : app::skinNames()) {
        ASSERT_TRUE(app::applySkin(name)) << name.toStdString();
        const QString sheet = qApp->styleSheet();
        // Each listed control type needs a :focus rule that sets a border.
        for (const char *type : marked)
            EXPECT_TRUE(QRegularExpression(QStringLiteral("\\b%1:focus\\b[^{]*\\{[^}]*border:").arg(QLatin1String(type)))
                            .match(sheet)
                            .hasMatch())
                << name.toStdString() << " " << type;
        const QColor mark = firstColour(sheet, QStringLiteral("QTableView:focus \\{[^}]*?border:"));
        const QColor window = firstColour(sheet, QStringLiteral("QMainWindow, QDialog \\{[^}]*?background:"));
        const QColor box = firstColour(sheet, QStringLiteral("QTableView \\{[^}]*?background:"));
        ASSERT_TRUE(mark.isValid()) << name.toStdString();
        // The focus frame must reach 3:1 against both the window and the grid background.
        EXPECT_GE(contrast(mark, window), 3.0) << name.toStdString();
        EXPECT_GE(contrast(mark, box), 3.0) << name.toStdString();

        // The same button painted with and without the focus differs.
        QWidget window2;
        auto *first = new QPushButton(QStringLiteral("确定"), &window2);
        auto *second = new QPushButton(QStringLiteral("取消"), &window2);
        second->move(0, 40);
        window2.show();
        QApplication::setActiveWindow(&window2);
        // processEvents lets the focus change repaint before grab.
        first->setFocus();
        QApplication::processEvents();
        const QImage focused = first->grab().toImage();
        second->setFocus();
        QApplication::processEvents();
        const QImage unfocused = first->grab().toImage();
        // If neither button took focus, the image comparison would prove nothing.
        EXPECT_TRUE(first->hasFocus() || second->hasFocus()) << name.toStdString();
        EXPECT_NE(focused, unfocused) << name.toStdString();
    }
}

TEST_F(SkinTest, MissingSkinFileKeepsTheLook)
{
    ASSERT_TRUE(app::applySkin(QStringLiteral("Seven")));
    const QString before = qApp->styleSheet();
    EXPECT_FALSE(app::applySkin(QStringLiteral("NoSuchSkin")));
    EXPECT_FALSE(app::applySkin(QString()));
    EXPECT_EQ(qApp->styleSheet(), before);
}

TEST_F(SkinTest, PreviewDoesNotStoreAndConfirmStores)
{
    fixtureWrite(QStringLiteral("update cy_skin set skin_name=?"), {QStringLiteral("Pumpkin")});
    admin::TF_Skin dialog;
    dialog.show();
    auto *list = child<QComboBox>(&dialog, "comSkin");
    EXPECT_EQ(list->currentText(), QStringLiteral("Pumpkin"));

    // Choosing previews at once; leaving with Esc stores nothing.
    list->setCurrentIndex(list->findText(QStringLiteral("Stardust")));
    // setCurrentIndex does not emit activated, so the test emits it as a user choice would. The
    // previewed sheet contains the skin's name.
    emit list->activated(list->currentIndex());
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("Stardust")));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &esc);
    EXPECT_FALSE(dialog.isVisible());
    // Esc closes without storing, so cy_skin still holds Pumpkin.
    EXPECT_EQ(storedRows(), QStringLiteral("Pumpkin"));

    dialog.show();
    // Reopening selects the stored skin again, not the previewed one.
    EXPECT_EQ(list->currentText(), QStringLiteral("Pumpkin"));
    list->setCurrentIndex(list->findText(QStringLiteral("Office2010Blue")));
    child<QPushButton>(&dialog, "btnOK")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(storedRows(), QStringLiteral("Office2010Blue"));
    EXPECT_EQ(app::storedSkin(), QStringLiteral("Office2010Blue"));
}

TEST_F(SkinTest, StoringAddsTheRowWhenTheDatabaseHasNone)
{
    fixtureWrite(QStringLiteral("delete from cy_skin"));
    admin::TF_Skin dialog;
    dialog.show();
    // With no stored row nothing is selected.
    EXPECT_EQ(child<QComboBox>(&dialog, "comSkin")->currentIndex(), -1);
    // storeSkin adds a row when there is none and then updates it, leaving one row.
    app::storeSkin(QStringLiteral("Silver"));
    EXPECT_EQ(storedRows(), QStringLiteral("Silver"));
    app::storeSkin(QStringLiteral("Seven"));
    EXPECT_EQ(storedRows(), QStringLiteral("Seven"));
}

TEST_F(SkinTest, StoredSkinIsAppliedByOneCall)
{
    app::storeSkin(QStringLiteral("Coffee"));
    EXPECT_TRUE(app::applyStoredSkin());
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("Coffee")));
    fixtureWrite(QStringLiteral("delete from cy_skin"));
    // With no stored skin, applyStoredSkin reports failure.
    EXPECT_FALSE(app::applyStoredSkin());
}

}  // namespace
