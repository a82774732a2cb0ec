// What an imported row must be before it is stored: real dates, a sex the
// club knows, amounts that are not negative; and the sheet it comes from.

#include "importfiles.h"
#include "members/core/import.h"
#include "members/core/importsheet.h"

#include "db/sql.h"
#include "support/testdb.h"
#include "ui/xlswriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace members;

namespace {

ImportSummary importAll(const Sheet &sheet)
{
    const QHash<QString, int> columns = mappedColumns(mapHeaders(sheet.headers));
    const QVector<PreviewRow> preview = buildPreview(sheet, columns, true, true);
    return importMembers(sheet, columns, preview, {"01", true, false, QDate(2026, 3, 15)});
}

class ImportChecksTest : public DbTest {
protected:
    QTemporaryDir dir;
};

}  // namespace

TEST(ImportDates, EveryWayOfWritingADay)
{
    const struct {
        const char *text;
        const char *date;     // stored expiry, "" when refused
        const char *birthday; // stored birthday, "" when refused
    } cases[] = {
        {"2026-11-01", "2026-11-01", "11-01"},
        {"2026/11/01", "2026-11-01", "11-01"},
        {"2026/1/5", "2026-01-05", "01-05"},
        {"2026.1.5", "2026-01-05", "01-05"},
        {"2026年1月5日", "2026-01-05", "01-05"},
        {"2026-01-05 08:30:00", "2026-01-05", "01-05"},
        {"2024-02-29", "2024-02-29", "02-29"},
        {"2013-13-45", "", ""},
        {"2013-02-30", "", ""},
        {"2023-02-29", "", ""},
        {"2026-11/01", "", ""},
        {"不是日期", "", ""},
        {"46357", "", ""},
        {"13-40", "", ""},
        {"03-04", "", "03-04"},
        {"3月4日", "", "03-04"},
        {"2/29", "", "02-29"},
    };
    for (const auto &c : cases) {
        const std::optional<QDate> date = importDate(QString::fromUtf8(c.text));
        EXPECT_EQ(date ? date->toString("yyyy-MM-dd") : QString(), QString::fromUtf8(c.date)) << c.text;
        EXPECT_EQ(importBirthday(QString::fromUtf8(c.text)), QString::fromUtf8(c.birthday)) << c.text;
    }
}

TEST(ImportSex, WhatEachCellBecomes)
{
    const struct {
        const char *text;
        const char *sex;
    } cases[] = {{"", "男"},  {"男", "男"},      {"M", "男"}, {"m", "男"}, {"MALE", "男"}, {"女", "女"},
                 {"f", "女"}, {"Female", "女"}, {"X", ""},  {"男女", ""}, {"1", ""}};
    for (const auto &c : cases) EXPECT_EQ(sexOf(QString::fromUtf8(c.text)), QString::fromUtf8(c.sex)) << c.text;
}

// One member per fault, in a workbook whose one sheet is "Sheet1" (as the
// program's own export writes it): the faulty rows are refused with what is
// wrong and leave nothing behind (not their new coach either); the others
// land with their values as stored values.
TEST_F(ImportChecksTest, BadRowsAreRefusedWithTheirReasonAndWriteNothing)
{
    ui::SheetData data;
    data.captions = {"会员姓名", "性别", "到期日期", "开卡日期", "加入日期", "会员生日", "会员积分", "卡内余额",
                     "健身教练"};
    data.rows = {
        {"甲", "男", "2013-13-45", "", "", "", "", "", "新教练"},
        {"乙", "男", "2013-02-30", "", "", "", "", "", "新教练"},
        {"丙", "男", "不是日期", "", "", "", "", "", ""},
        {"丁", "男", "", "13-40", "", "", "", "", ""},
        {"戊", "男", "2026/11/01", "2026.3.1", "2026年3月1日", "1990-07-08", 3, 100, ""},
        {"己", "M", "", "", "2026-03-01", "5月6日", "", "", ""},
        {"庚", "男", "", "", "", "", "-5", "", "新教练"},
        {"辛", "女", "", "", "", "", "", -20, ""},
        {"壬", "X", "", "", "", "", "", "", ""},
        {"癸", "female", "", "", "", "13-40", "", "", ""},
    };
    for (const QString &file : {QStringLiteral("会员名单.xls"), QStringLiteral("会员名单.xlsx")}) {
        SCOPED_TRACE(file.toStdString());
        fixtureWrite("delete from cy_hyxx");
        const QString path = dir.filePath(file);
        EXPECT_EQ(file.endsWith("x") ? ui::writeXlsx(path, data) : ui::writeXls(path, data), "");
        const SheetResult read = readSheet(path);
        ASSERT_EQ(read.error, "");
        const ImportSummary summary = importAll(read.sheet);
        EXPECT_EQ(summary.text(), "导入完毕\n\n共10条记录\n\n成功导入2条\n\n失败8条\n\n取消导入0条");
        EXPECT_EQ(queryRows("select id_exceldata,id_image,id_status from cy_importdata order by id"),
                  "[HY100001]甲|3|导入失败,到期日期不是有效日期：2013-13-45\n"
                  "[HY100002]乙|3|导入失败,到期日期不是有效日期：2013-02-30\n"
                  "[HY100003]丙|3|导入失败,到期日期不是有效日期：不是日期\n"
                  "[HY100004]丁|3|导入失败,开卡日期不是有效日期：13-40\n"
                  "[HY100005]戊|2|导入成功\n"
                  "[HY100006]己|2|导入成功\n"
                  "[HY100007]庚|3|导入失败,会员积分不能为负数：-5\n"
                  "[HY100008]辛|3|导入失败,卡内余额不能为负数：-20\n"
                  "[HY100009]壬|3|导入失败,性别只能是男或女：X\n"
                  "[HY100010]癸|3|导入失败,会员生日不是有效日期：13-40");
        EXPECT_EQ(queryRows("select hy_bh,hy_name,hy_sex,hy_dqrq,hy_kkrq,hy_jrrq,hy_sr,hy_jf,hy_zhje from cy_hyxx "
                            "order by hy_bh"),
                  "HY100001|戊|男|2026-11-01|2026-03-01|2026-03-01|07-08|30000|1000000\n"
                  "HY100002|己|男|||2026-03-01|05-06|0|0");
        EXPECT_EQ(db::getScalar("select count(*) from cy_user where u_name='新教练'"), "0");
    }
}

// Chinese Excel writes date cells in its built-in formats (yyyy年m月d日 is
// format 31) without describing them in the file; both readers know them.
TEST_F(ImportChecksTest, DateCellsInTheChineseBuiltInFormatsAreDates)
{
    // .xlsx: the styles name the formats by number only.
    const QString xlsx = dir.filePath("名单.xlsx");
    ASSERT_TRUE(importfiles::writeZip(
        xlsx, importfiles::xlsxParts(
                  "名单",
                  "<row r=\"1\">" + importfiles::textCell("A1", "会员姓名") + importfiles::textCell("B1", "到期日期")
                      + importfiles::textCell("C1", "开卡日期") + importfiles::textCell("D1", "会员生日")
                      + "</row><row r=\"2\">" + importfiles::textCell("A2", "张三")
                      + "<c r=\"B2\" s=\"1\"><v>46357</v></c><c r=\"C2\" s=\"2\"><v>46357</v></c>"
                        "<c r=\"D2\" s=\"3\"><v>45659</v></c></row>",
                  {}, "<xf numFmtId=\"0\"/><xf numFmtId=\"31\"/><xf numFmtId=\"57\"/><xf numFmtId=\"58\"/>")));
    SheetResult read = readSheet(xlsx);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.sheet.rows.value(0).texts(), QStringList({"张三", "2026-12-01", "2026-12-01", "2025-01-02"}));

    // .xls: our own writer's number cells, their cell format turned into
    // format 31 the way Chinese Excel leaves it.
    ui::SheetData data;
    data.captions = {"会员姓名", "到期日期"};
    data.rows = {{"李四", 46357}};
    QByteArray stream = ui::xls::workbookStream(data);
    int xfs = 0;
    for (const auto &record : importfiles::biffRecords(stream))
        if (record.first == 0x00E0 && xfs++ == 15) qToLittleEndian<quint16>(31, stream.data() + record.second + 2);
    const QString xls = dir.filePath("名单.xls");
    QFile file(xls);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ui::xls::compoundFile(stream));
    file.close();
    read = readSheet(xls);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.sheet.rows.value(0).texts(), QStringList({"李四", "2026-12-01"}));

    const ImportSummary summary = importAll(read.sheet);
    EXPECT_EQ(summary.imported, 1);
    EXPECT_EQ(db::getScalar("select hy_dqrq from cy_hyxx where hy_name='李四'"), "2026-12-01");
}

// A workbook imports the sheet named like the file, else its only sheet;
// a workbook with neither names what was looked for and what is there.
TEST_F(ImportChecksTest, TheSheetNamedLikeTheFileOrTheOnlyOne)
{
    ui::SheetData data;
    data.captions = {"会员姓名"};
    data.rows = {{"张三"}};
    const QString xls = dir.filePath("会员.xls");
    ASSERT_EQ(ui::writeXls(xls, data), "");  // one sheet, "Sheet1"
    EXPECT_EQ(readSheet(xls).sheet.rows.value(0).texts(), QStringList({"张三"}));

    const QString xlsx = dir.filePath("会员.xlsx");
    QList<importfiles::ZipPart> parts = importfiles::xlsxParts(
        "Sheet1", "<row r=\"1\">" + importfiles::textCell("A1", "会员姓名") + "</row>");
    ASSERT_TRUE(importfiles::writeZip(xlsx, parts));
    EXPECT_EQ(readSheet(xlsx).sheet.headers, QStringList({"会员姓名"}));
    parts[0].data.replace("</sheets>", "<sheet name=\"Sheet2\" sheetId=\"2\" r:id=\"rId1\"/></sheets>");
    QFile::remove(xlsx);
    ASSERT_TRUE(importfiles::writeZip(xlsx, parts));
    EXPECT_EQ(readSheet(xlsx).error,
              "导入文件中没有名为“会员”的工作表（文件中的工作表：Sheet1、Sheet2），不能进行导入操作！");

    // A list longer than one sheet continues on a second one.
    data.rows = QVector<QVector<QVariant>>(65536, {QVariant("王五")});
    ASSERT_EQ(ui::writeXls(xls, data), "");
    EXPECT_EQ(readSheet(xls).error,
              "导入文件中没有名为“会员”的工作表（文件中的工作表：Sheet1、Sheet2），不能进行导入操作！");
}

// Text columns (the import template's card and telephone columns) carry
// the text format, so that what is typed into them keeps its leading zeros.
TEST(ImportTemplate, TextColumnsCarryTheTextFormat)
{
    ui::SheetData data;
    data.captions = {"会员卡号", "会员姓名", "固定电话"};
    data.textColumns = {0, 2};
    const QByteArray stream = ui::xls::workbookStream(data);
    QList<int> xfFormats;
    QStringList columns;  // first column and the format of its cell style
    for (const auto &record : importfiles::biffRecords(stream)) {
        if (record.first == 0x00E0) xfFormats << qFromLittleEndian<quint16>(stream.constData() + record.second + 2);
        if (record.first == 0x007D)
            columns << QString("%1:%2").arg(qFromLittleEndian<quint16>(stream.constData() + record.second))
                           .arg(xfFormats.value(qFromLittleEndian<quint16>(stream.constData() + record.second + 6)));
    }
    EXPECT_EQ(columns, QStringList({"0:49", "2:49"}));
}

// Lists saved by other programs: LibreOffice's Excel 97-2003 file (its
// shared strings run over several records) and openpyxl's .xlsx, both with
// one sheet "Sheet1", card numbers as text and dates in a Chinese format.
TEST(ImportFiles, ListsSavedByOtherPrograms)
{
    // This file's folder; a relative name is relative to the build folder,
    // the one above the test program's.
    const QString source = QDir(QCoreApplication::applicationDirPath() + "/..").filePath(QString::fromUtf8(__FILE__));
    const QDir data = QFileInfo(source).dir().filePath("data");
    for (const char *file : {"libreoffice_members.xls", "openpyxl_members.xlsx"}) {
        SCOPED_TRACE(file);
        const SheetResult read = readSheet(data.filePath(file));
        ASSERT_EQ(read.error, "");
        EXPECT_EQ(read.sheet.headers, QStringList({"会员卡号", "会员姓名", "性别", "到期日期", "会员积分", "备注说明"}));
        ASSERT_EQ(read.sheet.rows.size(), 600);
        EXPECT_EQ(read.sheet.rows.at(0).texts(), QStringList({"00000012", "会员0000号", "M", "2026-01-01", "0"}));
        EXPECT_EQ(read.sheet.rows.at(3).texts(),
                  QStringList({"00000015", "会员0003号", "女", "2026-01-04", "-3", "备注3备注3备注3"}));
        EXPECT_EQ(read.sheet.rows.at(599).texts(),
                  QStringList({"00000611", "会员0599号", "女", "2027-08-23", "898.5", "备注599备注599备注599"}));
    }
}
