// Files that would take all the memory of the desk or bring in damaged
// data: they are refused before they cost much, or read within bounds.

#include "importfiles.h"
#include "members/core/import.h"
#include "members/core/importsheet.h"

#include "db/sql.h"
#include "support/testdb.h"
#include "ui/xlswriter.h"

#include <QTemporaryDir>

using namespace members;
using importfiles::textCell;

namespace {

const QString damaged = QStringLiteral("文件已损坏，不能导入");
const QString tooLarge = QStringLiteral("文件已损坏或过大");

QByteArray headerRow()
{
    return "<row r=\"1\">" + textCell("A1", "会员姓名") + textCell("B1", "会员卡号") + "</row>";
}

class ImportHostileTest : public ::testing::Test {
protected:
    QString xlsx(const QList<importfiles::ZipPart> &parts)
    {
        const QString path = dir.filePath(QString("名单%1.xlsx").arg(++files));
        EXPECT_TRUE(importfiles::writeZip(path, parts));
        return path;
    }
    QString xlsxRows(const QByteArray &rows) { return xlsx(importfiles::xlsxParts("Sheet1", headerRow() + rows)); }
    QTemporaryDir dir;
    int files = 0;
};

}  // namespace

// A cell beyond the last row or column a sheet can have is no sheet a
// program wrote.
TEST_F(ImportHostileTest, PlacesBeyondTheLargestSheetAreRefused)
{
    const struct {
        const char *ref;
        const char *row;
        QString error;
    } cases[] = {
        {"A2147483647", "2147483647", damaged}, {"FXSHRX7", "7", damaged},     {"XFE2", "2", damaged},
        {"A1048577", "1048577", damaged},       {"A99999999999", "2", damaged}, {"XFD1048576", "1048576", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ref);
        const QString path =
            xlsxRows(QByteArray("<row r=\"") + c.row + "\">" + textCell(c.ref, "张三") + "</row>");
        const SheetResult read = readSheet(path);
        EXPECT_EQ(read.error, c.error);
    }
}

// Cells far to the right are not filled up to: 3,000 rows each with a cell
// in the last column cost no more than the names beside them.
TEST_F(ImportHostileTest, FarCellsAreNotFilledUpTo)
{
    QByteArray rows;
    for (int r = 2; r <= 3001; ++r) {
        const QByteArray n = QByteArray::number(r);
        rows += "<row r=\"" + n + "\">" + textCell(("A" + n).constData(), "会员" + n) + textCell(("XFD" + n).constData(), "x")
                + "</row>";
    }
    const SheetResult read = readSheet(xlsxRows(rows));
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.sheet.headers, QStringList({"会员姓名", "会员卡号"}));
    ASSERT_EQ(read.sheet.rows.size(), 3000);
    EXPECT_EQ(read.sheet.rows.last().cells.size(), 1);

    // Excel 97-2003: a cell at IV65536 beside a short list.
    ui::SheetData data;
    data.captions = {"会员姓名"};
    data.rows = {{"张三"}};
    QByteArray stream = ui::xls::workbookStream(data);
    QByteArray far(18, '\0');  // NUMBER at row 65535, column 255
    qToLittleEndian<quint16>(0x0203, far.data());
    qToLittleEndian<quint16>(14, far.data() + 2);
    qToLittleEndian<quint16>(65535, far.data() + 4);
    qToLittleEndian<quint16>(255, far.data() + 6);
    stream.insert(stream.size() - 4, far);  // before the sheet's last record
    const QString xls = dir.filePath("名单.xls");
    QFile file(xls);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ui::xls::compoundFile(stream));
    file.close();
    const SheetResult old = readSheet(xls);
    ASSERT_EQ(old.error, "");
    EXPECT_EQ(old.sheet.rows.size(), 1);
    EXPECT_EQ(old.sheet.rows.first().texts(), QStringList({"张三"}));
}

// Parts that would inflate beyond any member list, or beyond what they
// say, are refused before or while they inflate.
TEST_F(ImportHostileTest, PartsThatInflateTooFarAreRefused)
{
    // Says it inflates to 2 GB.
    QList<importfiles::ZipPart> parts = importfiles::xlsxParts("Sheet1", headerRow());
    parts[3].declaredSize = 2LL * 1024 * 1024 * 1024;
    EXPECT_EQ(readSheet(xlsx(parts)).error, tooLarge);
    // 20 MB of blanks packed a thousand to one.
    parts = importfiles::xlsxParts("Sheet1", headerRow() + QByteArray(20 * 1024 * 1024, ' '));
    EXPECT_EQ(readSheet(xlsx(parts)).error, tooLarge);
    // Inflates beyond what it says.
    parts = importfiles::xlsxParts("Sheet1", headerRow() + QByteArray(1024 * 1024, ' '));
    parts[3].declaredSize = 1000;
    EXPECT_EQ(readSheet(xlsx(parts)).error, damaged);
}

// A workbook that was cut or is otherwise damaged is refused as damaged,
// with nothing read from it.
TEST_F(ImportHostileTest, DamagedWorkbooksAreRefusedWhole)
{
    QByteArray strings;
    QByteArray rows;
    for (int r = 0; r < 5; ++r) {
        strings += "<si><t>会员" + QByteArray::number(r) + "</t></si>";
        const QByteArray n = QByteArray::number(r + 2);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>" + QByteArray::number(r) + "</v></c></row>";
    }
    const QList<importfiles::ZipPart> whole = importfiles::xlsxParts("Sheet1", headerRow() + rows, strings);
    const QString good = xlsx(whole);
    ASSERT_EQ(readSheet(good).sheet.rows.size(), 5);

    QList<importfiles::ZipPart> cut = whole;
    cut[4].data.truncate(cut[4].data.indexOf("会员1") + 3);  // shared strings cut after the first
    EXPECT_EQ(readSheet(xlsx(cut)).error, damaged);
    cut = whole;
    cut[3].data.chop(30);  // the sheet cut short
    EXPECT_EQ(readSheet(xlsx(cut)).error, damaged);
    cut = whole;
    cut[4].data.replace("<si><t>会员4</t></si>", "");  // a string the sheet refers to is missing
    EXPECT_EQ(readSheet(xlsx(cut)).error, damaged);

    // The file itself cut.
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.resize(file.size() / 2);
    file.close();
    EXPECT_EQ(readSheet(good).error, damaged);

    ui::SheetData data;
    data.captions = {"会员姓名"};
    data.rows = QVector<QVector<QVariant>>(500, {QVariant("张三")});
    const QString xls = dir.filePath("名单.xls");
    ASSERT_EQ(ui::writeXls(xls, data), "");
    QFile xlsFile(xls);
    ASSERT_TRUE(xlsFile.open(QIODevice::ReadWrite));
    xlsFile.resize(xlsFile.size() - 2000);
    xlsFile.close();
    EXPECT_EQ(readSheet(xls).error, damaged);
    // Not a workbook at all.
    ASSERT_TRUE(importfiles::writeZip(dir.filePath("x.xlsx"), {{"a.txt", "a"}}));
    EXPECT_EQ(readSheet(dir.filePath("x.xlsx")).error, "您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
}

class ImportCellTextTest : public DbTest {
protected:
    QTemporaryDir dir;
};

// Texts are stored without control characters and within the lengths the
// member dialog takes; a required value that is nothing but control
// characters is missing.
TEST_F(ImportCellTextTest, ControlCharactersAreDroppedAndLengthsKept)
{
    Sheet sheet;
    sheet.headers = {"会员姓名", "会员卡号", "到期日期", "备注说明", "移动电话"};
    sheet.rows = {
        {QString("张") + QChar(0) + "三" + QChar(7), "C1", QString("2026-01-02") + QChar(0),
         QString("第一行\n第二行") + QChar(0x1b), "13800000000"},
        {QString(1024 * 1024, QChar(u'长')), "C2", "", QString(300, 'n'), QString(20, '1')},
        {"李四", QString(QChar(1)) + QChar(2), "", "", ""},
        {"王五", QString(33, 'C'), "", "", ""},
    };
    const QHash<QString, int> columns = mappedColumns(mapHeaders(sheet.headers));
    const QVector<PreviewRow> preview = buildPreview(sheet, columns, false, true);
    const ImportSummary summary = importMembers(sheet, columns, preview, {"01", false, false, QDate(2026, 3, 15)});
    QStringList outcomes;
    for (const RowOutcome &o : summary.outcomes) outcomes << o.status;
    EXPECT_EQ(outcomes, QStringList({"性别为空，将使用默认性别!", "备注说明超过200个字，已截短!",
                                     "导入失败,会员卡号不能为空!",
                                     "导入失败,会员卡号超过32个字符：CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC…"}));
    EXPECT_EQ(queryRows("select hy_bh,hy_name,hy_dqrq,hy_note,hy_mobile from cy_hyxx order by hy_bh"),
              (QString("C1|张三|2026-01-02|第一行\n第二行|13800000000\nC2|") + QString(16, QChar(u'长')) + "||"
                  + QString(200, 'n') + "|" + QString(16, '1'))
                     .toStdString());
}
