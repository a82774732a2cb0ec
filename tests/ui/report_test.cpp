/*
 * Prints a ListGrid through HTML to PDF and reads the text back with pdftotext to check what a
 * reader would see on paper. The fixture creates and fills a three-row table, then sets the grid's
 * columns, sums and query before each test. The tests cover the default report, one that picks its
 * own columns, sums and count line, the preview route, and placeholder filling in templates, which
 * needs no database.
 */
#include "ui/report.h"

#include "db/engine.h"
#include "db/sql.h"
#include "support/testdb.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // The wait is capped at 30 seconds. If pdftotext is absent, the output is empty and each
    // contains check fails with that text printed.
    p.waitForFinished(30000);
    // The PDF's text layer names each glyph by the lowest code point the
    // font draws with it, and the CJK font shares glyphs between ideographs
    // and look-alikes (Kangxi radicals: "⽇" for "日", "⼾" for "户"): fold
    // those back before comparing.
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (QChar &c : text) {
        // NFKC maps a radical in this range to its unified ideograph as a single character, so
        // writing back through the reference keeps the string's length.
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF)
            c = QString(c).normalized(QString::NormalizationForm_KC).at(0);
        if (c == QChar(0x6236)) c = QChar(0x6237);  // "戶" the radical's form, drawn as "户"
    }
    return text;
}

class ReportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Amounts are integers at 10000 per yuan. 1234500 prints as ￥123.45 and -20000 as -￥2.00.
        // Their sum with 5000 is 1219500, which prints as ￥121.95. The second name carries markup
        // to show that cell text is escaped, not rendered.
        fixtureWrite(QStringLiteral("create table t_yx (id ") + db::counterType() + QStringLiteral(", yx_name TEXT, "
                                    "yx_tele TEXT, yx_je INTEGER)"));
        fixtureWrite(QStringLiteral("insert into t_yx (yx_name, yx_tele, yx_je) values "
                                    "('王小明', '13800000000', 1234500), ('<b>李</b> & 张', '', -20000), "
                                    "('赵六', '010-1234', 5000)"));
        grid.setColumns({
            {QStringLiteral("yx_name"), QStringLiteral("会员姓名"), ui::ColumnKind::Text, 80},
            {QStringLiteral("yx_tele"), QStringLiteral("联系电话"), ui::ColumnKind::Text, 80},
            {QStringLiteral("yx_je"), QStringLiteral("金额"), ui::ColumnKind::Money, 80},
        });
        // Each sum pairs a column with the label printed before its total in the footer.
        grid.setSums({{QStringLiteral("yx_je"), QStringLiteral("金额合计：")}});
        grid.setQuery(QStringLiteral("select * from t_yx order by id"));
    }
    ui::ListGrid grid;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(ReportTest, PrintedGridShowsTitleDateColumnsRowsAndFooter)
{
    ui::GridReport report;
    report.title = QStringLiteral("意向客户记录");
    report.headerLines = {QStringLiteral("统计日期：2026-03-01至2026-03-15")};
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    // printHtmlToPdf returns an empty string on success. Any other text is its error and is shown
    // by the assertion.
    ASSERT_EQ(ui::printHtmlToPdf(ui::gridReportHtml(&grid, report), pdf), QString());

    const QString text = pdfText(pdf);
    for (const QString &expected :
         {QStringLiteral("意向客户记录"), QStringLiteral("统计日期：2026-03-01至2026-03-15"),
          QStringLiteral("打印日期：2026-03-15 10:00:00"), QStringLiteral("会员姓名"), QStringLiteral("联系电话"),
          QStringLiteral("王小明"), QStringLiteral("13800000000"), QStringLiteral("￥123.45"),
          QStringLiteral("<b>李</b> & 张"), QStringLiteral("-￥2.00"), QStringLiteral("记录数：3"),
          QStringLiteral("金额合计：￥121.95")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

TEST_F(ReportTest, ReportMayChooseItsOwnColumnsSumsAndCountLine)
{
    ui::GridReport report;
    report.title = QStringLiteral("名单");
    // Dropping the time keeps the print date. The report's own columns replace the grid's, so the
    // phone number disappears, yet the sum still totals yx_je even though that column is not
    // printed.
    report.withTime = false;
    report.columns = {{QStringLiteral("yx_name"), QStringLiteral("姓名")}};
    report.sums = {{QStringLiteral("yx_je"), QStringLiteral("总金额：")}};
    report.countFormat = QStringLiteral("共%1条记录");
    const QString html = ui::gridReportHtml(&grid, report);
    const QString pdf = dir.filePath(QStringLiteral("own.pdf"));
    ASSERT_EQ(ui::printHtmlToPdf(html, pdf), QString());
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("打印日期：2026-03-15"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("10:00:00")));
    EXPECT_TRUE(text.contains(QStringLiteral("共3条记录")));
    EXPECT_TRUE(text.contains(QStringLiteral("总金额：￥121.95")));
    EXPECT_FALSE(text.contains(QStringLiteral("13800000000")));
}

TEST_F(ReportTest, PrintGridGoesToThePreview)
{
    // The recorder keeps each previewed HTML in shown, one entry per preview.
    ui::PreviewRecorder preview;
    ui::printGrid(&grid, QStringLiteral("意向客户记录"));
    ASSERT_EQ(preview.shown.size(), 1);
    EXPECT_TRUE(preview.shown[0].contains(QStringLiteral("意向客户记录")));
    EXPECT_TRUE(preview.shown[0].contains(QStringLiteral("赵六")));
}

TEST(ReportTemplate, PlaceholdersAreFilledOnceAndEscaped)
{
    struct Case {
        const char *templ;
        QMap<QString, QString> vars;
        QMap<QString, QString> html;
        const char *expected;
    };
    // Filling is a single pass over the template. In "[a][b]" the inserted "[b]" is not scanned
    // again, giving "[b]x". Entries in the html map are inserted without escaping.
    const Case cases[] = {
        {"<p>[date1]至[date2]</p>", {{"date1", "2026-03-01"}, {"date2", "2026-03-15"}}, {},
         "<p>2026-03-01至2026-03-15</p>"},
        // A value is text: markup in it is shown, not obeyed.
        {"<td>[hy_name]</td>", {{"hy_name", "<i>张</i> & 李"}}, {}, "<td>&lt;i&gt;张&lt;/i&gt; &amp; 李</td>"},
        // A value holding a placeholder is not filled again.
        {"[a][b]", {{"a", "[b]"}, {"b", "x"}}, {}, "[b]x"},
        // Unknown names stay as written.
        {"[unknown] [a]", {{"a", "1"}}, {}, "[unknown] 1"},
        {"<table>[rows]</table>", {}, {{"rows", "<tr><td>1</td></tr>"}}, "<table><tr><td>1</td></tr></table>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ui::renderTemplate(QString::fromUtf8(c.templ), c.vars, c.html), QString::fromUtf8(c.expected))
            << c.templ;
}
