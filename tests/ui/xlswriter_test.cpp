/*
 * Tests the XLS and XLSX writers by writing tables to a temporary folder and reading them back
 * through the sheet reader. `mixedTable` supplies text, numbers, money, dates and empty cells.
 * `longStrings` supplies enough varied text to stretch the XLS shared string table.
 * `expectSameCells` is the common check: the caption row first, then each cell compared by kind.
 * Other tests cover a table too long for one XLS sheet, a caption-only table, the XLSX money
 * format, and a path that cannot be written.
 */
#include "ui/xlswriter.h"

#include "ui/sheetreader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Every kind of cell a grid export produces.
ui::SheetData mixedTable()
{
    ui::SheetData d;
    d.captions = {QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("充值金额"),
                  QStringLiteral("次数"), QStringLiteral("交费日期"), QStringLiteral("备注")};
    d.moneyColumns = {2};
    d.widths = {10, 12, 12, 6, 20, 0};
    d.rows = {
        {QStringLiteral("000123"), QStringLiteral("张三"), 1234.5, QVariant::fromValue<qlonglong>(12),
         QStringLiteral("2026-03-15"), QVariant()},
        {QStringLiteral("A-1"), QStringLiteral("Zoë Müller"), -3.25, QVariant::fromValue<qlonglong>(-7),
         QStringLiteral("2026-03-15 10:00:00"), QString()},
        {QStringLiteral("B2"), QStringLiteral("李四 mixed ABC"), 0.0, QVariant::fromValue<qlonglong>(0),
         QString(), QStringLiteral("续费 <备注> & \"引号\"")},
    };
    return d;
}

void expectSameCells(const ui::SheetData &written, const Sheet &read)
{
    // The sheet read back has one caption row followed by one row per data row, so three data rows
    // must give four rows.
    ASSERT_EQ(read.size(), written.rows.size() + 1);
    for (int c = 0; c < written.captions.size(); ++c)
        EXPECT_EQ(read[0].value(c).toString(), written.captions[c]) << "caption " << c;
    for (int r = 0; r < written.rows.size(); ++r) {
        for (int c = 0; c < written.captions.size(); ++c) {
            const QVariant w = written.rows[r].value(c);
            const QVariant got = read[r + 1].value(c);
            SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(r + 1).arg(c).toStdString());
            // A null value or an empty string must read back as an absent, invalid cell. Other
            // strings compare as text, so "000123" keeps its leading zeros. Everything else
            // compares as a double, so qlonglong 12 matches 12.0.
            if (w.isNull() || (w.typeId() == QMetaType::QString && w.toString().isEmpty()))
                EXPECT_FALSE(got.isValid()) << got.toString().toStdString();
            else if (w.typeId() == QMetaType::QString)
                EXPECT_EQ(got.toString(), w.toString());
            else
                EXPECT_DOUBLE_EQ(got.toDouble(), w.toDouble());
        }
    }
}

// Distinct strings of many lengths, Latin-1 only (one byte per character in
// the file), Chinese (two bytes) and mixed, so that the shared string table
// runs over many CONTINUE records and splits strings of both widths at odd
// and even places.
QStringList longStrings()
{
    QStringList out;
    const QString chinese = QStringLiteral("会员卡号姓名充值金额优惠说明操作员备注私教课程衣柜租金积分兑换");
    for (int i = 0; i < 600; ++i) {
        // Lengths run from 1 to 301: i=0 gives 1, i=1 gives 38, i=9 gives 1+333%301=33. When the
        // "i:" prefix is already longer than the target, as "0:" is for length 1, the loop below
        // adds nothing.
        const int length = 1 + (i * 37) % 301;
        QString s = QString::number(i) + QLatin1Char(':');
        for (int k = 0; s.size() < length; ++k) {
            // i%3 chooses the string's kind: only Latin letters, only Chinese characters, or é
            // alternating with Chinese.
            switch (i % 3) {
            case 0: s += QChar(u'a' + (i + k) % 26); break;
            case 1: s += chinese[(i + k) % chinese.size()]; break;
            default: s += (k % 2) ? QChar(chinese[(i + k) % chinese.size()]) : QChar(u'é'); break;
            }
        }
        out.append(s);
    }
    return out;
}

}  // namespace

TEST(XlsWriter, RoundTripKeepsTextNumbersMoneyDatesAndEmptyCells)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xls"));
    const ui::SheetData data = mixedTable();
    ASSERT_EQ(ui::writeXls(path, data), QString());

    const Workbook book = readXls(path);
    ASSERT_EQ(book.error, QString());
    ASSERT_EQ(book.sheets.size(), 1);
    EXPECT_EQ(book.names.value(0), QStringLiteral("Sheet1"));
    expectSameCells(data, book.sheets[0]);
}

TEST(XlsWriter, SharedStringsSpanningContinueRecordsReadBackIntact)
{
    ui::SheetData data;
    data.captions = {QStringLiteral("内容"), QStringLiteral("重复")};
    const QStringList strings = longStrings();
    for (int i = 0; i < strings.size(); ++i)
        data.rows.append({strings[i], strings[(i * 7) % strings.size()]});

    const QByteArray stream = ui::xls::workbookStream(data);
    // Well past one record of 8224 bytes.
    ASSERT_GT(stream.size(), 8 * 8224);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xls"));
    ASSERT_EQ(ui::writeXls(path, data), QString());
    const Workbook book = readXls(path);
    ASSERT_EQ(book.error, QString());
    ASSERT_EQ(book.sheets.size(), 1);
    expectSameCells(data, book.sheets[0]);
}

TEST(XlsWriter, TableLongerThanOneSheetGoesOnWithItsHeaderAndAFileOverSevenMegabytesStaysReadable)
{
    // 70000 rows of six numbers: more rows than a sheet holds, and more
    // FAT sectors than the file header can list.
    ui::SheetData data;
    data.captions = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                     QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六")};
    const int rows = 70000;
    data.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QVector<QVariant> row;
        for (int c = 0; c < 6; ++c) row.append(double(r) * 10 + c + 0.5);
        data.rows.append(row);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xls"));
    ASSERT_EQ(ui::writeXls(path, data), QString());

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray header = f.read(512);
    // Offset 72 of the compound file header holds the count of DIFAT sectors. It is nonzero only
    // when the FAT needs more sectors than the 109 the header itself can list.
    ASSERT_GT(qFromLittleEndian<quint32>(header.constData() + 72), 0u) << "expected DIFAT sectors";

    const Workbook book = readXls(path);
    ASSERT_EQ(book.error, QString());
    ASSERT_EQ(book.sheets.size(), 2);
    EXPECT_EQ(book.names, (QStringList{QStringLiteral("Sheet1"), QStringLiteral("Sheet2")}));
    // The first sheet holds the caption row plus 65535 data rows. The remaining 70000-65535=4465
    // rows go to the second sheet under a repeated caption row, giving it 4466 rows.
    ASSERT_EQ(book.sheets[0].size(), 65536);
    ASSERT_EQ(book.sheets[1].size(), rows - 65535 + 1);
    // r counts data rows across both sheets. The second sheet's values must therefore continue
    // where the first sheet stopped, and r must reach exactly 70000.
    int r = 0;
    for (const Sheet &sheet : book.sheets) {
        EXPECT_EQ(sheet[0].value(5).toString(), QStringLiteral("六"));
        for (int i = 1; i < sheet.size(); ++i, ++r)
            for (int c = 0; c < 6; ++c)
                ASSERT_DOUBLE_EQ(sheet[i].value(c).toDouble(), double(r) * 10 + c + 0.5) << "row " << r;
    }
    EXPECT_EQ(r, rows);
}

TEST(XlsWriter, EmptyTableStillGivesAReadableWorkbook)
{
    ui::SheetData data;
    data.captions = {QStringLiteral("会员卡号")};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.xls"));
    ASSERT_EQ(ui::writeXls(path, data), QString());
    const Workbook book = readXls(path);
    ASSERT_EQ(book.error, QString());
    ASSERT_EQ(book.sheets.size(), 1);
    ASSERT_EQ(book.sheets[0].size(), 1);
    EXPECT_EQ(book.sheets[0][0].value(0).toString(), QStringLiteral("会员卡号"));
}

TEST(XlsxWriter, RoundTripKeepsTextNumbersMoneyDatesAndEmptyCells)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    const ui::SheetData data = mixedTable();
    ASSERT_EQ(ui::writeXlsx(path, data), QString());
    Sheet sheet = readXlsxSheet(path);
    // Rows are padded with invalid values up to the caption count. A trailing empty cell that
    // comes back missing then meets the absent-cell check in `expectSameCells`.
    for (QVector<QVariant> &row : sheet) row.resize(data.captions.size());
    expectSameCells(data, sheet);
    // Money cells carry a two-decimal number format.
    const QByteArray styles = unzipPart(path, QStringLiteral("xl/styles.xml"));
    // The money format passes either as the literal pattern or as built-in number format 4, which
    // is the same two-decimal pattern.
    EXPECT_TRUE(styles.contains("#,##0.00") || styles.contains("numFmtId=\"4\"")) << styles.toStdString();
}

TEST(SpreadsheetWriters, UnwritablePlaceIsReportedNotClaimedAsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no/such/folder/list"));
    // Each writer must return a non-empty error message when the folder does not exist.
    EXPECT_NE(ui::writeXls(path + QStringLiteral(".xls"), mixedTable()), QString());
    EXPECT_NE(ui::writeXlsx(path + QStringLiteral(".xlsx"), mixedTable()), QString());
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".xls")));
}
