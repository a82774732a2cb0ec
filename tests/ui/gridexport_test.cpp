/*
 * Exports a 700-row member payment list through ui::exportGrid and reads the written file back, to
 * check that every row arrives even though the grid has loaded only part of them. SetUp builds and
 * fills t_pay and gives the grid six columns with id hidden. expectExported holds the check shared
 * by the .xls and .xlsx tests. SaveDialogRecorder supplies the chosen path through its answer and
 * records the caption, filters and number of calls. MessageRecorder records the messages shown.
 */
#include "ui/gridexport.h"

#include "db/engine.h"
#include "db/sql.h"
#include "support/testdb.h"
#include "ui/listgrid.h"
#include "ui/messages.h"
#include "ui/sheetreader.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class GridExportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        fixtureWrite(QStringLiteral("create table t_pay (id ") + db::counterType() + QStringLiteral(", hy_bh TEXT, "
                                    "hy_name TEXT, xf_je INTEGER, xf_rq TEXT, xf_note TEXT)"));
        // One transaction around the 700 inserts commits them together.
        db::Transaction t;
        // Amounts are stored in ten-thousandths as i*10000+5678, so row 3 holds 35678 and exports
        // as 3.57. Card numbers are zero-padded to six digits (row 7 gives 000007) and must stay
        // text in the file. Odd rows get a note and even rows NULL.
        for (int i = 1; i <= rows; ++i)
            fixtureWrite(QStringLiteral("insert into t_pay (hy_bh, hy_name, xf_je, xf_rq, xf_note) values (?,?,?,?,?)"),
                         {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("会员%1").arg(i),
                          qlonglong(i) * 10000 + 5678, QStringLiteral("2026-03-15 09:30:00"),
                          i % 2 ? QVariant(QStringLiteral("备注")) : QVariant()});
        t.commit();
        // The fifth field, false on id, hides that column. expectExported requires it to be left
        // out, so the file has five columns.
        grid.setColumns({
            {QStringLiteral("id"), QStringLiteral("编号"), ui::ColumnKind::Integer, 40, false},
            {QStringLiteral("hy_bh"), QStringLiteral("会员卡号"), ui::ColumnKind::Text, 80},
            {QStringLiteral("hy_name"), QStringLiteral("会员姓名"), ui::ColumnKind::Text, 80},
            {QStringLiteral("xf_je"), QStringLiteral("充值金额"), ui::ColumnKind::Money, 90},
            {QStringLiteral("xf_rq"), QStringLiteral("交费日期"), ui::ColumnKind::Date, 90},
            {QStringLiteral("xf_note"), QStringLiteral("备注"), ui::ColumnKind::Text, 120},
        });
        grid.setQuery(QStringLiteral("select * from t_pay order by id"));
    }

    // Row i of the export as written: card number text with its zeros, money
    // as its two-decimal amount, the date part, an empty note on even rows.
    void expectExported(const Sheet &sheet)
    {
        // One header row of captions plus one row per record.
        ASSERT_EQ(sheet.size(), rows + 1);
        const QStringList captions{QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("充值金额"),
                                   QStringLiteral("交费日期"), QStringLiteral("备注")};
        for (int c = 0; c < captions.size(); ++c) EXPECT_EQ(sheet[0].value(c).toString(), captions[c]);
        EXPECT_FALSE(sheet[0].value(5).isValid()) << "hidden column exported";
        for (int i = 1; i <= rows; ++i) {
            SCOPED_TRACE(i);
            const QVector<QVariant> &row = sheet[i];
            ASSERT_EQ(row.value(0).toString(), QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
            ASSERT_EQ(row.value(1).toString(), QStringLiteral("会员%1").arg(i));
            // The 5678 ten-thousandths round to .57, so row i must read i + 0.57.
            ASSERT_DOUBLE_EQ(row.value(2).toDouble(), i + 0.57);
            ASSERT_EQ(row.value(3).toString(), QStringLiteral("2026-03-15"));
            ASSERT_EQ(row.value(4).toString(), i % 2 ? QStringLiteral("备注") : QString());
        }
    }

    // More rows than the grid loads at first, as the first test asserts, so an export limited to
    // loaded rows cannot pass.
    static constexpr int rows = 700;
    ui::ListGrid grid;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(GridExportTest, ExportWritesEveryRowNotOnlyThoseLoaded)
{
    // Some rows must still be unread when the export starts, or the test proves nothing.
    ASSERT_LT(grid.loadedRowCount(), rows);
    ui::SaveDialogRecorder dialog;
    // The answer has no extension; the .xls file read below shows that the first filter's format
    // is used and its extension added.
    dialog.answer = dir.filePath(QStringLiteral("交费记录"));
    EXPECT_TRUE(ui::exportGrid(&grid));
    EXPECT_EQ(dialog.caption, QStringLiteral("导出"));
    EXPECT_EQ(dialog.filters, (QStringList{QStringLiteral("(*.xls)"), QStringLiteral("(*.xlsx)")}));

    const Workbook book = readXls(dir.filePath(QStringLiteral("交费记录.xls")));
    ASSERT_EQ(book.error, QString());
    ASSERT_EQ(book.sheets.size(), 1);
    expectExported(book.sheets[0]);
}

TEST_F(GridExportTest, NameEndingInXlsxGetsTheNewFormat)
{
    ui::SaveDialogRecorder dialog;
    // A name that already ends in .xlsx picks the newer format and is written under that exact
    // name.
    dialog.answer = dir.filePath(QStringLiteral("交费记录.xlsx"));
    EXPECT_TRUE(ui::exportGrid(&grid));
    Sheet sheet = readXlsxSheet(dialog.answer);
    // Resizing to six cells keeps any sixth cell the reader returned, so expectExported's
    // hidden-column check still applies.
    for (QVector<QVariant> &row : sheet) row.resize(6);
    expectExported(sheet);
}

TEST_F(GridExportTest, CancelledDialogWritesNothingAndFailureIsShown)
{
    ui::MessageRecorder messages;
    ui::SaveDialogRecorder dialog;
    // With no answer set, the recorder acts as a cancel: exportGrid returns false after asking
    // once and shows no message.
    EXPECT_FALSE(ui::exportGrid(&grid));
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_TRUE(messages.shown.isEmpty());

    // The folder does not exist, so the write fails; that failure gives a false result and exactly
    // one message.
    dialog.answer = dir.filePath(QStringLiteral("missing/folder/x.xls"));
    EXPECT_FALSE(ui::exportGrid(&grid));
    EXPECT_EQ(messages.shown.size(), 1);
}
