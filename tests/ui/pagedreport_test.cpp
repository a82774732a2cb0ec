#include "ui/pagedreport.h"

#include "db/engine.h"
#include "db/sql.h"
#include "support/testdb.h"
#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/report.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTableView>

#include <functional>

namespace {

// The PDF's text as a reader's search sees it: nothing folded back.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

ui::TableReport sampleReport(int rows)
{
    ui::TableReport r;
    r.title = QStringLiteral("会员消费明细");
    r.headerLines = {QStringLiteral("统计日期：2026-01-01至2026-12-31")};
    r.captions = {QStringLiteral("会员卡号"), QStringLiteral("商品编号"), QStringLiteral("消费日期"), QStringLiteral("金额"),
                  QStringLiteral("教练"), QStringLiteral("备注")};
    r.kinds = {ui::ColumnKind::Text, ui::ColumnKind::Text, ui::ColumnKind::Text, ui::ColumnKind::Money,
               ui::ColumnKind::Text, ui::ColumnKind::Text};
    r.rowCount = rows;
    r.cell = [](int row, int column) -> QString {
        switch (column) {
        case 0: return QStringLiteral("HY%1").arg(100001 + row);
        case 1: return QStringLiteral("S%1").arg(row % 900 + 1, 3, 10, QLatin1Char('0'));
        case 2: return QStringLiteral("2026-11-24 09:19:00");
        case 3: return QStringLiteral("￥1,234.50");
        case 4: return QStringLiteral("小张");
        default:
            return row % 7 == 0 ? QStringLiteral("会员在前台购买了一瓶矿泉水和一条毛巾，并预约了下周二晚上的私教课程，请教练提前准备")
                                : QString();
        }
    };
    r.footerLines = {QStringLiteral("记录数：%1").arg(rows), QStringLiteral("金额合计：￥2,469.00")};
    return r;
}

class PagedReportTest : public DbTest {
protected:
    QTemporaryDir dir;
};

}  // namespace

// A PDF can be searched for what it shows: card numbers and codes keep
// their digits, and Chinese is not turned into look-alike radicals; lists,
// reports from templates and receipts alike.
TEST_F(PagedReportTest, PdfTextIsSearchable)
{
    const ui::TableReport table = sampleReport(2);
    QVector<QStringList> rows;
    for (int r = 0; r < table.rowCount; ++r) {
        QStringList line;
        for (int c = 0; c < table.captions.size(); ++c) line << table.cell(r, c);
        rows << line;
    }
    const QString html = ui::tableReportHtml(table.title, table.headerLines, table.captions, rows, table.footerLines);
    const QString slip = QStringLiteral("<p>会员卡号：HY100001</p><p>商品编号：S001</p><p>金额：￥1,234.50</p>"
                                        "<p>日期：2026-03-15</p><p>教练：小张</p>");
    struct Case {
        const char *name;
        std::function<QString(const QString &path)> write;
    };
    const Case cases[] = {
        {"list", [&](const QString &path) { return ui::printTableToPdf(table, path); }},
        {"report", [&](const QString &path) { return ui::printHtmlToPdf(html, path); }},
        {"receipt", [&](const QString &path) { return ui::printReceiptToPdf(slip, 58, path); }},
    };
    for (const Case &c : cases) {
        const QString pdf = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        ASSERT_EQ(c.write(pdf), QString()) << c.name;
        const QString text = pdfText(pdf);
        for (const QString &expected : {QStringLiteral("HY100001"), QStringLiteral("S001"), QStringLiteral("金额"),
                                        QStringLiteral("日期"), QStringLiteral("小张"), QStringLiteral("1,234.50")})
            EXPECT_TRUE(text.contains(expected)) << c.name << ": " << expected.toStdString() << "\n" << text.toStdString();
    }
}

// A long list is laid out a slice at a time: the first page is ready long
// before the rest; every row lands on exactly one page, whole; moments keep
// one line and the columns fill the page width.
TEST_F(PagedReportTest, LongListsAreLaidOutInStepsWithWholeRows)
{
    ui::PagedTable table(sampleReport(20000));
    while (table.pageCount() < 1) ASSERT_FALSE(table.layOut(0));
    EXPECT_LT(table.rowsLaidOut(), 1000);
    while (!table.layOut(50)) {}
    EXPECT_EQ(table.rowsLaidOut(), 20000);
    EXPECT_GT(table.pageCount(), 100);

    const QVector<double> widths = table.columnWidths();
    double total = 0;
    for (double w : widths) total += w;
    EXPECT_NEAR(total, table.pageSize().width(), 1.0);
    QFont font;
    font.setFamilies(ui::printFontFamilies());
    // The moment column is at least as wide as its text at the print size.
    font.setPixelSize(int(9 * ui::PagedTable::Dpi / 72 * 0.55));
    EXPECT_GT(widths[2], QFontMetricsF(font).horizontalAdvance(QStringLiteral("2026-11-24 09:19:00")));
}

// "打印" on a list of any length opens the preview with its first page
// while the other pages are still being laid out.
TEST_F(PagedReportTest, PreviewShowsTheFirstPageBeforeTheRestIsLaidOut)
{
    bool opened = false;
    ui::TablePreviewProbe probe([&](QWidget *preview) {
        opened = preview->isVisible();
        auto *progress = preview->findChild<QProgressBar *>(QStringLiteral("layoutProgress"));
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->isVisible());
        EXPECT_LT(progress->value(), progress->maximum());
        EXPECT_TRUE(preview->findChild<QLabel *>(QStringLiteral("pageLabel"))->text().startsWith(QStringLiteral("第 1 页")));
    });
    ui::showTablePreview(sampleReport(200000));
    EXPECT_TRUE(opened);
}

// An export of a long list shows its progress and then says where the file is.
TEST_F(PagedReportTest, LongExportSaysWhereTheFileIs)
{
    fixtureWrite(QStringLiteral("create table t_many (id ") + db::counterType() + QStringLiteral(", name TEXT, flag INTEGER)"));
    fixtureWrite(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<4000) "
                               "insert into t_many (name, flag) select 'x' || i, -(i % 2) from n"));
    QMainWindow window;
    window.statusBar();
    ui::setActionStatusBar(window.statusBar());
    ui::ListGrid grid(&window);
    grid.setColumns({{QStringLiteral("name"), QStringLiteral("名称")},
                     {QStringLiteral("flag"), QStringLiteral("禁用"), ui::ColumnKind::Bit}});
    grid.setQuery(QStringLiteral("select * from t_many order by id"));
    ui::SaveDialogRecorder save;
    save.answer = dir.filePath(QStringLiteral("many.xls"));
    ASSERT_TRUE(ui::exportGrid(&grid, &window));
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("导出完成：") + QDir::toNativeSeparators(save.answer));
    const ui::SheetData sheet = ui::gridSheetData(&grid);
    ASSERT_EQ(sheet.rows.size(), 4000);
    EXPECT_EQ(sheet.rows[0][1].toString(), QStringLiteral("是"));
    EXPECT_EQ(sheet.rows[1][1].toString(), QStringLiteral("否"));
    ui::setActionStatusBar(nullptr);
}
