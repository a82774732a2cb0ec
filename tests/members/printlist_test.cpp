/*
 * Tests the member print dialog and the HTML it prints. The dialog is prepared with a statement
 * for member rows. It holds two lists, chosen columns and available ones, and the add and delete
 * buttons move ticked items between them. Its grid's visual order and column widths decide the
 * printed layout. memberPrintHtml turns a statement and chosen label-field pairs into HTML, which
 * two tests print to PDF and read back with the external pdftotext tool; the grid test captures
 * the HTML through a preview recorder instead.
 */
#include "members/tf_hygl_prin.h"

#include "db/sql.h"
#include "support/testdb.h"
#include "modal.h"
#include "ui/listgrid.h"
#include "ui/report.h"

#include <QHeaderView>
#include <QTableView>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace members;

namespace {

// Collects the item texts in list order.
QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// Ticks the item with exactly this text, which must be present in the list.
void tick(QListWidget *list, const QString &text)
{
    list->findItems(text, Qt::MatchExactly).first()->setCheckState(Qt::Checked);
}

// Joins the card type table, so each row carries hk_name beside the member fields.
const db::Statement memberRows{
    "select a.*,b.hk_name from cy_hyxx a left join cy_hyklx b on a.hk_sn=b.hk_sn order by a.hy_sn", {}};

}  // namespace

TEST_F(DbTest, PrintLayoutStartsFromTheSameItemsAndMovesTickedOnes)
{
    TF_Hygl_Prin dialog;
    // A second prepare on the same dialog must start again from the five default columns, not from
    // the first round's moves.
    for (int round = 0; round < 2; ++round) {
        dialog.prepare(memberRows);
        auto *selected = child<QListWidget>(&dialog, "selectedList");
        auto *available = child<QListWidget>(&dialog, "availableList");
        EXPECT_EQ(texts(selected), QStringList({"会员卡号", "会员姓名", "会员类型", "加入日期", "开卡日期"}));
        EXPECT_EQ(available->count(), 17);
        tick(available, "会籍顾问");
        tick(available, "性别");
        child<QPushButton>(&dialog, "btnAdd")->click();
        tick(selected, "会员类型");
        child<QPushButton>(&dialog, "btnDele")->click();
        // The kept items keep their order and the added ones follow them, with 会籍顾问 last although
        // it was ticked first.
        EXPECT_EQ(texts(selected), QStringList({"会员卡号", "会员姓名", "加入日期", "开卡日期", "性别", "会籍顾问"}));
        // A removed item goes to the end of the available list.
        EXPECT_EQ(texts(available).last(), "会员类型");
    }
}

// The chosen columns in their order, printed to PDF and read back.
TEST_F(DbTest, PrintedMemberListCarriesTheChosenColumns)
{
    addMember(TestMember().cardNo("KXY").name("张三").set("hy_hjgw", "小李").set("hy_sex", "女"));
    const QString html = memberPrintHtml(memberRows, {{"会籍顾问", "hy_hjgw"}, {"会员卡号", "hy_bh"},
                                                      {"会员积分", "hy_jf"}});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("list.pdf");
    ASSERT_EQ(ui::printHtmlToPdf(html, pdf), "");
    QProcess text;
    // -layout keeps columns side by side, so a row's cells stay on one line for the pattern
    // checked below.
    text.start("pdftotext", {"-layout", pdf, "-"});
    // Waits at most 20 seconds for pdftotext to finish.
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains("会员情况统计表")) << out.toStdString();
    EXPECT_LT(out.indexOf("会籍顾问"), out.indexOf("会员卡号"));
    // pdftotext may give 小 as its Kangxi radical form; the row keeps the
    // chosen order: consultant, card number, points.
    EXPECT_TRUE(out.contains(QRegularExpression("李\\s+KXY\\s+0\\.00"))) << out.toStdString();
    // Name and sex were not chosen, so their values do not print.
    EXPECT_FALSE(out.contains("张三"));
    EXPECT_FALSE(out.contains("女"));
}

// Rows read from the member table alone (the coaching overview's) print
// the card type's name and the status text all the same; the printout has
// no footer.
TEST_F(DbTest, PrintedMemberRowsWithoutTypeNameOrStatusText)
{
    // Type 01 is written straight into cy_hyklx so the member can refer to it.
    fixtureWrite("insert into cy_hyklx (hk_sn,hk_name) values ('01','年卡')");
    addMember(TestMember().cardNo("KXY").name("张三").type("01").status(2));
    // The statement selects only member columns, yet hk_name and status are asked for. The
    // printout still shows the type's name and, for status 2, its status text.
    const QString html = memberPrintHtml({"select a.* from cy_hyxx a order by a.hy_sn", {}},
                                         {{"会员卡号", "hy_bh"}, {"会员类型", "hk_name"}, {"会员状态", "status"}});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("list.pdf");
    ASSERT_EQ(ui::printHtmlToPdf(html, pdf), "");
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression("KXY\\s+年卡\\s+注销")))
        << out.toStdString();
    // The printout has no record-count footer.
    EXPECT_FALSE(out.contains("记录数")) << out.toStdString();
}

// The printout follows the print grid: a column dragged to the front
// prints first, a column just chosen prints last, a column taken away does
// not print, and a wider column gets a larger share of the page.
TEST_F(DbTest, PrintFollowsTheGridsOrderAndWidths)
{
    addMember(TestMember().cardNo("KXY").name("张三").set("hy_hjgw", "小李"));
    TF_Hygl_Prin dialog;
    dialog.prepare(memberRows);
    EXPECT_EQ(dialog.grid()->rowCount(), 1);
    QHeaderView *header = dialog.grid()->view()->horizontalHeader();
    // Maps a field to its logical column index in the grid, or to -1 when no column has that
    // field.
    const auto logicalOf = [&](const QString &field) {
        const auto &columns = dialog.grid()->columns();
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).field == field) return i;
        return -1;
    };
    // moveSection works on visual indices, so the name column's logical index is converted first;
    // resizeSection takes the logical index directly.
    header->moveSection(header->visualIndex(logicalOf("hy_name")), 0);
    header->resizeSection(logicalOf("hy_bh"), 300);
    tick(child<QListWidget>(&dialog, "availableList"), "会籍顾问");
    child<QPushButton>(&dialog, "btnAdd")->click();
    tick(child<QListWidget>(&dialog, "selectedList"), "开卡日期");
    child<QPushButton>(&dialog, "btnDele")->click();

    QStringList fields;
    QVector<int> widths;
    // printedItems returns the items in visual order and fills widths alongside them, so index 1
    // is the card number column, now behind the name.
    for (const PrintItem &item : dialog.printedItems(&widths)) fields << item.field;
    EXPECT_EQ(fields, QStringList({"hy_name", "hy_bh", "hk_name", "hy_jrrq", "hy_hjgw"}));
    EXPECT_EQ(widths.value(1), 300);

    // Captures the HTML the print button sends to preview.
    ui::PreviewRecorder previews;
    child<QPushButton>(&dialog, "btnPrin")->click();
    ASSERT_EQ(previews.shown.size(), 1);
    const QString html = previews.shown.first();
    EXPECT_LT(html.indexOf("会员姓名"), html.indexOf("会员卡号"));
    EXPECT_LT(html.indexOf("加入日期"), html.indexOf("会籍顾问"));
    EXPECT_FALSE(html.contains("开卡日期"));
    EXPECT_TRUE(html.contains(QRegularExpression("width=\"(\\d+)%\">会员卡号")));
    // The percentage before each header label is that column's share of the page, so the card
    // column widened to 300 must get more than the name column.
    const int cardShare = QRegularExpression("width=\"(\\d+)%\">会员卡号").match(html).captured(1).toInt();
    const int nameShare = QRegularExpression("width=\"(\\d+)%\">会员姓名").match(html).captured(1).toInt();
    EXPECT_GT(cardShare, nameShare);
}
