/*
 * Tests the member import from file to stored rows: readSheet turns an .xls, .xlsx or .csv file
 * into headers and rows, mapHeaders and mappedColumns tie headers to member fields, buildPreview
 * offers the named rows, and importMembers writes the ticked ones and returns an ImportSummary
 * with one outcome per preview row. The ImportTest fixture stores the member A002 "旧会员" before
 * each test, so repeated card numbers and names have something to collide with. fixtureRows feeds
 * the .xls, .xlsx and .csv writers alike, so each file kind must yield the same outcomes. The last
 * tests drive the same steps through the TF_Hygl_Import wizard's buttons and check boxes.
 */
#include "members/core/import.h"
#include "members/core/importsheet.h"
#include "members/core/xlsxreader.h"
#include "members/tf_hygl_import.h"

#include "modal.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>

#include "db/sql.h"
#include "support/testdb.h"
#include "ui/xlswriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <iconv.h>
#include <zip.h>

using namespace members;

namespace {

// Header names shared by every fixture file; SheetWithTheCaptionsMapsEveryColumnByItself expects
// each to map to its field without help.
const QStringList captions = {"会员卡号", "会员姓名", "性别", "会员积分", "健身教练", "加入日期", "会员生日"};

// Five named members with a blank row between the second and the third:
// 李四 repeats the card number of a stored member, 王五 has no sex and
// points "abc", 赵六 brings the new coach 小周.
QVector<QVector<QVariant>> fixtureRows()
{
    // Points go in as numbers (12, 5.5) and as text ("abc"); the import test expects 12 stored as
    // 120000 and 5.5 as 55000, and "abc" as 0.
    return {
        {"A001", "张三", "女", 12, "小张", "2025-01-02", "03-04"},
        {"A002", "李四", "男", 0, "", "2025-01-02", "03-04"},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {"A003", "王五", "", "abc", "", "2025-01-02", "03-04"},
        {"A004", "赵六", "F", 5.5, "小周", "2025-01-02", "03-04"},
        {"A005", "钱七", "男", 1, "小周", "2025-01-02", "03-04"},
    };
}

// Writes the bytes unchanged and returns the path, so a call can stand where a path is wanted; the
// QFile closes when it goes out of scope.
QString writeCsv(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// The bytes older spreadsheet programs save a Chinese .csv in.
QByteArray toGbk(const QByteArray &utf8)
{
    // GBK takes two bytes for a Chinese character, where UTF-8 takes three, and one byte for
    // ASCII, so an output buffer twice the input size is enough for these fixtures.
    iconv_t cd = iconv_open("GBK", "UTF-8");
    QByteArray out(utf8.size() * 2, '\0');
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = utf8.size();
    char *dst = out.data();
    size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    // outLeft is what iconv left unwritten: "张三" is 6 UTF-8 bytes, the buffer 12, GBK writes 4,
    // outLeft is 8, and the result is cut to 4 bytes.
    out.truncate(out.size() - int(outLeft));
    return out;
}

// Cells are joined without quoting, which holds only while no fixture cell contains a comma; a
// null QVariant gives an empty string, so the blank row becomes six commas.
QByteArray csvText()
{
    QByteArray text = captions.join(',').toUtf8() + "\r\n";
    for (const QVector<QVariant> &row : fixtureRows()) {
        QStringList cells;
        for (const QVariant &v : row) cells << v.toString();
        text += cells.join(',').toUtf8() + "\r\n";
    }
    return text;
}

// A workbook put together part by part, the way other spreadsheet programs
// save one.
bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &parts)
{
    // APPEND_STATUS_CREATE starts a new archive; every part is deflated under its own name.
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const auto &part : parts) {
        // Once a step fails, the && chain skips every later part, but the archive is still closed
        // below; false is returned if any part or the close failed.
        ok = ok
             && zipOpenNewFileInZip64(zip, part.first.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK
             && zipWriteInFileInZip(zip, part.second.constData(), unsigned(part.second.size())) == ZIP_OK
             && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// Each test starts from the base fixture's database plus one stored member A002 named 旧会员.
class ImportTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the stored member is added on top of it.
        DbTest::SetUp();
        addMember(TestMember().cardNo("A002").name("旧会员"));
    }
    // The file takes the sheet's name, because readSheet picks the sheet named like the file; an
    // empty string from writeXls means it wrote without error.
    QString xlsPath(const QString &sheetName = QStringLiteral("会员"))
    {
        const QString path = dir.filePath(sheetName + ".xls");
        ui::SheetData data;
        data.captions = captions;
        data.rows = fixtureRows();
        data.sheetName = sheetName;
        EXPECT_EQ(ui::writeXls(path, data), QString());
        return path;
    }
    QString xlsxPath()
    {
        const QString path = dir.filePath("会员.xlsx");
        ui::SheetData data;
        data.captions = captions;
        data.rows = fixtureRows();
        data.sheetName = "会员";
        EXPECT_EQ(ui::writeXlsx(path, data), QString());
        return path;
    }
    // Reads, maps, previews (the fourth offered row unticked) and imports.
    ImportSummary runImport(const QString &path, bool autoNumber)
    {
        const SheetResult read = readSheet(path);
        EXPECT_EQ(read.error, QString());
        const QHash<QString, int> columns = mappedColumns(mapHeaders(read.sheet.headers));
        QVector<PreviewRow> preview = buildPreview(read.sheet, columns, autoNumber, true);
        EXPECT_EQ(preview.size(), 5);
        preview[4].selected = false;
        return importMembers(read.sheet, columns, preview, {"01", autoNumber, false, QDate(2026, 3, 15)});
    }
    QTemporaryDir dir;
};

}  // namespace

// 其他 maps to no field and stays unticked; the mapping is also stored in cy_importchk, where -1
// marks a ticked column.
TEST_F(ImportTest, SheetWithTheCaptionsMapsEveryColumnByItself)
{
    const QList<ImportMapping> mapping = mapHeaders(QStringList(captions) << "其他");
    QStringList fields;
    for (const ImportMapping &m : mapping) fields << m.field + (m.selected ? "+" : "-");
    EXPECT_EQ(fields, QStringList({"hy_bh+", "hy_name+", "hy_sex+", "hy_jf+", "hy_jl+", "hy_jrrq+", "hy_sr+", "-"}));
    EXPECT_EQ(queryRows("select i_excelfield,i_fieldid,i_sele from cy_importchk order by id limit 2"),
              "会员卡号|hy_bh|-1\n会员姓名|hy_name|-1");
}

// The sheet named like the file is read, whatever other sheets the
// workbook holds before it.
TEST_F(ImportTest, WorkbookSheetNamedLikeTheFile)
{
    // The sheet and file are both 名单, not the default 会员; a missing file gives an error that
    // starts with "导入文件不能打开".
    const QString path = xlsPath("名单");
    const SheetResult read = readSheet(path);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.sheet.headers, captions);
    EXPECT_EQ(readSheet(dir.filePath("无此文件.xls")).error.left(8), "导入文件不能打开");
}

// Automatic numbers in the preview follow the sheet row and not the offered position: 王五 sits at
// sheet row 3 and shows HY100004, so the blank row 2 still uses up HY100003.
TEST_F(ImportTest, PreviewOffersNamedRowsAndCountsNumbersOverBlankRows)
{
    const Sheet sheet = readSheet(xlsPath()).sheet;
    ASSERT_EQ(sheet.rows.size(), 6);
    EXPECT_EQ(sheet.rows.at(0).texts(), QStringList({"A001", "张三", "女", "12", "小张", "2025-01-02", "03-04"}));
    const QVector<PreviewRow> preview = buildPreview(sheet, mappedColumns(mapHeaders(sheet.headers)), true, true);
    QStringList shown;
    for (const PreviewRow &p : preview) shown << QString::number(p.sheetRow) + p.text;
    EXPECT_EQ(shown, QStringList({"0[HY100001]张三", "1[HY100002]李四", "3[HY100004]王五", "4[HY100005]赵六",
                                  "5[HY100006]钱七"}));
}

// The same five members from each kind of file, without automatic numbers:
// 李四's card number is taken, 钱七 is unticked, the others land.
TEST_F(ImportTest, ImportReportsEachRowAndTheSummaryAddsUp)
{
    // Four files carrying one list: .xls, .xlsx, UTF-8 .csv and GBK .csv.
    const QStringList paths = {xlsPath(), xlsxPath(), writeCsv(dir.filePath("list.csv"), csvText()),
                               writeCsv(dir.filePath("gbk.csv"), toGbk(csvText()))};
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        // Each pass restores the start: only the stored A002 stays, and the coach 小周 is removed so
        // the pass has to create it again.
        fixtureWrite("delete from cy_hyxx where hy_bh<>'A002'");
        fixtureWrite("delete from cy_user where u_name='小周'");
        const ImportSummary summary = runImport(path, false);
        EXPECT_EQ(summary.text(), "导入完毕\n\n共5条记录\n\n成功导入3条\n\n失败1条\n\n取消导入1条");
        // 王五 is stored below yet keeps image 1 and a warning status; 钱七, unticked, keeps an empty
        // status.
        EXPECT_EQ(queryRows("select id_exceldata,id_image,id_status from cy_importdata order by id"),
                  "[A001]张三|2|导入成功\n"
                  "[A002]李四|3|导入失败,会员卡号不能重复!\n"
                  "[A003]王五|1|性别为空，将使用默认性别!\n"
                  "[A004]赵六|2|导入成功\n"
                  "[A005]钱七|1|");
        // 王五 gets the default sex 男 and 0 points from "abc"; hy_jm holds the name's initials (ZS,
        // WW, ZL) and hk_sn is the "01" passed in the options.
        EXPECT_EQ(queryRows("select hy_sn,hy_bh,hy_name,hy_sex,hy_jf,hk_sn,hy_jl,hy_jrrq,hy_sr,hy_jm,hy_yxcs "
                            "from cy_hyxx where hy_bh<>'A002' order by hy_sn"),
                  "100002|A001|张三|女|120000|01|小张|2025-01-02|03-04|ZS|0\n"
                  "100003|A003|王五|男|0|01||2025-01-02|03-04|WW|0\n"
                  "100004|A004|赵六|女|55000|01|小周|2025-01-02|03-04|ZL|0");
        EXPECT_EQ(queryRows("select u_name,du_sn from cy_user where u_name in ('小张','小周') order by id"),
                  "小张|100001\n小周|100001");
    }
}

// Card numbers X1 and X2 are ignored because automatic numbering is on; unlike the preview, the
// stored numbers skip nothing for the blank row, so 乙 gets HY100002.
TEST_F(ImportTest, AutomaticNumbersAreConsecutiveAndDefaultsFillEmptyCells)
{
    Sheet sheet;
    sheet.headers = {"会员姓名", "会员卡号"};
    sheet.rows = {{"甲", "X1"}, {"", ""}, {"乙", "X2"}};
    const QHash<QString, int> columns = mappedColumns(mapHeaders(sheet.headers));
    const QVector<PreviewRow> preview = buildPreview(sheet, columns, true, true);
    const ImportSummary summary = importMembers(sheet, columns, preview, {"02", true, false, QDate(2026, 3, 15)});
    EXPECT_EQ(summary.imported, 2);
    // Empty join date and birthday come from the import date 2026-03-15 (birthday 03-15), and the
    // open-card date stays null.
    EXPECT_EQ(queryRows("select hy_bh,hy_name,hy_sex,hy_jrrq,hy_sr,hy_jl,"
                        "case when hy_kkrq is null then 1 else 0 end from cy_hyxx where hk_sn='02' order by hy_sn"),
              "HY100001|甲|男|2026-03-15|03-15||1\nHY100002|乙|男|2026-03-15|03-15||1");
    EXPECT_EQ(summary.outcomes.at(0).status, "性别为空，将使用默认性别!");
}

// Each imported member takes the running number and card number after the
// highest stored ones, whatever else the stored numbers hold.
TEST_F(ImportTest, AutomaticNumbersFollowTheHighestStoredNumbers)
{
    // Each case stores members and then imports 甲, 乙 and 丙, which must take the three numbers
    // after the highest stored ones.
    const struct {
        QStringList stored;  // running number and card number, "sn card"
        std::string taken;
    } cases[] = {
        {{"100001 HY100001", "100002 HY100002", "100003 hy100003"},
         "100004|HY100004\n100005|HY100005\n100006|HY100006"},
        // A longer number first in the column's order.
        {{"100009 HY100009", "1000000 HY1000000"}, "1000001|HY1000001\n1000002|HY1000002\n1000003|HY1000003"},
        // A longer number between two six-digit ones, the last of them all
        // nines.
        {{"100001 HY100001", "1000000 HY1000000", "999999 HY999999"},
         "1000001|HY1000001\n1000002|HY1000002\n1000003|HY1000003"},
        // After the last six-digit number the numbers grow a digit.
        {{"999999 HY999999"}, "1000000|HY1000000\n1000001|HY1000001\n1000002|HY1000002"},
        // Values that are no numbers are passed over.
        {{"100001 HY100001", "abc HYabc", "000 A005", "99 HY99"},
         "100002|HY100002\n100003|HY100003\n100004|HY100004"},
        {{}, "100001|HY100001\n100002|HY100002\n100003|HY100003"},
    };
    Sheet sheet;
    sheet.headers = {"会员姓名"};
    sheet.rows = {{"甲"}, {"乙"}, {"丙"}};
    const QHash<QString, int> columns = mappedColumns(mapHeaders(sheet.headers));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.join(',').toStdString());
        fixtureWrite("delete from cy_hyxx");
        // The first word is the running number and the rest the card number; the whole string is
        // the name, so no stored name equals an imported one.
        for (const QString &member : c.stored)
            addMember(TestMember().sn(member.section(' ', 0, 0)).cardNo(member.section(' ', 1)).name(member));
        const QVector<PreviewRow> preview = buildPreview(sheet, columns, true, true);
        const ImportSummary summary = importMembers(sheet, columns, preview, {"01", true, false, QDate(2026, 3, 15)});
        EXPECT_EQ(summary.imported, 3);
        EXPECT_EQ(queryRows("select hy_sn,hy_bh from cy_hyxx where hy_name in ('甲','乙','丙') order by hy_name"
                            " desc"),
                  c.taken);
    }
}

// The third option turns on the name check, so 旧会员, stored in SetUp, is refused; with automatic
// numbering off, an empty card number is refused too.
TEST_F(ImportTest, RefusalsOfNamesAndMissingCardNumbers)
{
    Sheet sheet;
    sheet.headers = {"会员姓名", "会员卡号"};
    sheet.rows = {{"旧会员", "N1"}, {"新人", ""}};
    const QHash<QString, int> columns = mappedColumns(mapHeaders(sheet.headers));
    const QVector<PreviewRow> preview = buildPreview(sheet, columns, false, true);
    const ImportSummary summary = importMembers(sheet, columns, preview, {"01", false, true, QDate(2026, 3, 15)});
    ASSERT_EQ(summary.outcomes.size(), 2);
    EXPECT_EQ(summary.outcomes.at(0).status, "导入失败,会员名称已经存在!");
    EXPECT_EQ(summary.outcomes.at(1).status, "导入失败,会员卡号不能为空!");
    EXPECT_EQ(summary.failed, 2);
}

// A row whose writes the database rejects half-way (its new coach) leaves
// neither its member nor its number behind; the rows around it land.
TEST_F(ImportTest, RowTheDatabaseRejectsRollsBackAlone)
{
    // A trigger makes any insert into cy_user fail, so only 乙, who brings a new coach, fails; 丙
    // gets HY100002, which shows that the failed row's number was not used up.
    refuseWrites("no_staff", "before insert", "cy_user", "staff refused");
    Sheet sheet;
    sheet.headers = {"会员姓名", "健身教练", "性别"};
    sheet.rows = {{"甲", "", "男"}, {"乙", "新教练", "男"}, {"丙", "", "男"}};
    const QHash<QString, int> columns = mappedColumns(mapHeaders(sheet.headers));
    const QVector<PreviewRow> preview = buildPreview(sheet, columns, true, true);
    const ImportSummary summary = importMembers(sheet, columns, preview, {"01", true, false, QDate(2026, 3, 15)});
    EXPECT_EQ(summary.text(), "导入完毕\n\n共3条记录\n\n成功导入2条\n\n失败1条\n\n取消导入0条");
    EXPECT_EQ(queryRows("select hy_bh,hy_name from cy_hyxx where hk_sn='01' and hy_bh like 'HY%' order by hy_bh"),
              "HY100001|甲\nHY100002|丙");
    EXPECT_EQ(queryRows("select id_image from cy_importdata order by id"), "1\n3\n1");
    const QString failed = db::getScalar("select id_status from cy_importdata where id_image=3");
    EXPECT_TRUE(failed.startsWith("导入失败,") && failed.contains("staff refused")) << failed.toStdString();
}

// A member and its preview row's outcome are written together: when the
// outcome cannot be written, the member is not imported either.
TEST_F(ImportTest, MemberIsNotImportedWithoutItsOutcome)
{
    // Refusing the update of cy_importdata makes importMembers throw DbError instead of reporting
    // a failed row, and 甲 must not be stored.
    refuseWrites("no_outcome", "before update", "cy_importdata", "outcome refused");
    Sheet sheet;
    sheet.headers = {"会员姓名"};
    sheet.rows = {{"甲"}};
    const QHash<QString, int> columns = mappedColumns(mapHeaders(sheet.headers));
    const QVector<PreviewRow> preview = buildPreview(sheet, columns, true, true);
    EXPECT_THROW(importMembers(sheet, columns, preview, {"01", true, false, QDate(2026, 3, 15)}), db::DbError);
    EXPECT_EQ(db::getScalar("select count(*) from cy_hyxx where hy_name='甲'"), "0");
}

// The import's commits skip the disk's sync while it runs; the full setting
// is back at its end, also when the import is cut short.
TEST_F(ImportTest, CommitsAreFullyDurableAgainAfterTheImport)
{
    const QString setting = DbTest::onServer() ? "select current_setting('synchronous_commit')" : "PRAGMA synchronous";
    const QString full = db::getScalar(setting);
    Sheet sheet;
    sheet.headers = {"会员姓名"};
    sheet.rows = {{"甲"}, {"乙"}};
    const QHash<QString, int> columns = mappedColumns(mapHeaders(sheet.headers));
    const QVector<PreviewRow> preview = buildPreview(sheet, columns, true, true);
    QStringList during;
    // The progress callback reads the setting once per call; two readings are expected for the two
    // rows.
    importMembers(sheet, columns, preview, {"01", true, false, QDate(2026, 3, 15)},
                  [&](int, int) { during << db::getScalar(setting); });
    EXPECT_EQ(during, QStringList({DbTest::onServer() ? "off" : "1", DbTest::onServer() ? "off" : "1"}));
    EXPECT_EQ(db::getScalar(setting), full);
    // A callback that throws cuts the import short; the setting must still come back, and the
    // count of 2 for 甲 below shows that the row written before the throw stays stored.
    EXPECT_THROW(importMembers(sheet, columns, preview, {"01", true, false, QDate(2026, 3, 15)},
                               [](int, int) { throw db::DbError("stopped"); }),
                 db::DbError);
    EXPECT_EQ(db::getScalar(setting), full);
    EXPECT_EQ(db::getScalar("select count(*) from cy_hyxx where hy_name='甲'"), "2");
}

// A second sheet, a missing row and a skipped cell; a shared string in
// runs with a phonetic guide, inline strings, and numbers in date, time and
// plain styles.
TEST_F(ImportTest, XlsxCellsReadAsTheTextTheyShow)
{
    // 其他 comes first in the workbook, so reading 名单 proves that the sheet is chosen by name and
    // not by position.
    const QByteArray workbook =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"其他\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"名单\" sheetId=\"2\" r:id=\"rId2\"/>"
        "</sheets></workbook>";
    // One target is relative to xl/ and one absolute from the package root; both must resolve to a
    // sheet part.
    const QByteArray rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Target=\"/xl/worksheets/sheet2.xml\"/></Relationships>";
    // The second string is split into runs and carries a phonetic guide; it is expected to read as
    // 张三, without ZHANG.
    const QByteArray strings =
        "<sst><si><t>会员姓名</t></si><si><r><t>张</t></r><r><t>三</t></r><rPh><t>ZHANG</t></rPh></si></sst>";
    // Cell style 0 has format 0, so D3, which has no style, reads 12.50 as "12.5"; styles 1, 2 and
    // 4 are dates and style 3 is a time, whose 0.5 stays "0.5".
    const QByteArray styles =
        "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy/m/d;@\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"h:mm:ss\"/>"
        "<numFmt numFmtId=\"166\" formatCode=\"[$-804]m&quot;月&quot;d&quot;日&quot;\"/></numFmts>"
        "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
        "<xf numFmtId=\"166\"/></cellXfs></styleSheet>";
    // Row 2 is absent and F1 is skipped, so headers get an empty name at F and rows[0] is empty;
    // H1 holds only a space and is left out of the headers; C3's 45659.75 loses its time of day.
    const QByteArray names =
        "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
        "<c r=\"B1\" t=\"inlineStr\"><is><t>加入日期</t></is></c><c r=\"C1\" t=\"inlineStr\"><is><t>会员生日</t></is></c>"
        "<c r=\"D1\" t=\"inlineStr\"><is><t>会员积分</t></is></c><c r=\"E1\" t=\"inlineStr\"><is><t>时间</t></is></c>"
        "<c r=\"G1\" t=\"inlineStr\"><is><t>月日</t></is></c><c r=\"H1\" t=\"inlineStr\"><is><t> </t></is></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>1</v></c><c r=\"B3\" s=\"1\"><v>45659</v></c>"
        "<c r=\"C3\" s=\"2\"><v>45659.75</v></c><c r=\"D3\"><v>12.50</v></c><c r=\"E3\" s=\"3\"><v>0.5</v></c>"
        "<c r=\"G3\" s=\"4\"><v>45659</v></c></row></sheetData></worksheet>";
    // The other sheet's row and cell have no r reference.
    const QByteArray other = "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>别的</t></is></c></row>"
                             "</sheetData></worksheet>";
    const QString path = dir.filePath("名单.xlsx");
    ASSERT_TRUE(writeZip(path, {{"xl/workbook.xml", workbook},
                                {"xl/_rels/workbook.xml.rels", rels},
                                {"xl/sharedStrings.xml", strings},
                                {"xl/styles.xml", styles},
                                {"xl/worksheets/sheet1.xml", other},
                                {"xl/worksheets/sheet2.xml", names}}));

    const SheetResult read = readSheet(path);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.sheet.headers, QStringList({"会员姓名", "加入日期", "会员生日", "会员积分", "时间", "", "月日"}));
    ASSERT_EQ(read.sheet.rows.size(), 2);
    EXPECT_EQ(read.sheet.rows.at(0).texts(), QStringList());
    EXPECT_EQ(read.sheet.rows.at(1).texts(),
              QStringList({"张三", "2025-01-02", "2025-01-02", "12.5", "0.5", "", "2025-01-02"}));

    // The sheet is the one named like the file.
    QFile::copy(path, dir.filePath("其他.xlsx"));
    EXPECT_EQ(readSheet(dir.filePath("其他.xlsx")).sheet.headers, QStringList({"别的"}));
    QFile::copy(path, dir.filePath("会员.xlsx"));
    EXPECT_EQ(readSheet(dir.filePath("会员.xlsx")).error,
              "导入文件中没有名为“会员”的工作表（文件中的工作表：其他、名单），不能进行导入操作！");
    // A file that is no workbook at all.
    EXPECT_EQ(readSheet(writeCsv(dir.filePath("假的.xlsx"), "会员姓名\r\n张三")).error,
              "您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
}

// Built-in ids are judged by id alone; custom ids (164) by their code, where quoted or backslashed
// letters, [Red] and times of day don't make a date, but a [$-804] locale in front of a date still
// does.
TEST(SheetDates, NumberFormatsThatShowADate)
{
    const struct {
        int id;
        const char *code;
        bool date;
    } cases[] = {
        {0, "", false},          {14, "", true},
        {22, "", true},          {2, "", false},
        {164, "yyyy/m/d", true}, {164, "mm-dd", true},
        {164, "h:mm", false},    {164, "[h]:mm:ss", false},
        {164, "0.00\"d\"", false}, {164, "[Red]#,##0", false},
        {164, "\\d0", false},   {164, "[$-804]m\"月\"d\"日\"", true},
        // The East Asian built-in formats: dates, and times of day.
        {27, "", true},          {31, "", true},
        {36, "", true},          {50, "", true},
        {57, "", true},          {58, "", true},
        {32, "", false},         {55, "", false},
        {49, "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sheetread::isDateFormat(c.id, c.code), c.date) << c.id << " " << c.code;
}

TEST(CsvText, QuotedCellsAndGbkBytes)
{
    // Doubled quotes, a comma and a newline inside quotes, and CRLF row ends.
    EXPECT_EQ(parseCsv("a,\"b,\"\"c\"\"\"\r\n\"x\ny\",z"),
              (QVector<QStringList>{{"a", "b,\"c\""}, {"x\ny", "z"}}));
    // 张三 in GBK.
    EXPECT_EQ(decodeCsvBytes(QByteArray("\xD5\xC5\xC8\xFD,1")), "张三,1");
    // The leading UTF-8 byte order mark is dropped.
    EXPECT_EQ(decodeCsvBytes(QByteArray("\xEF\xBB\xBF\xE5\xBC\xA0")), "张");
    EXPECT_EQ(parseCsv(decodeCsvBytes(toGbk("姓名\r\n"))), (QVector<QStringList>{{"姓名"}}));
}

// The wizard as the operator goes through it, on the .csv fixture.
TEST_F(ImportTest, WizardImportsTheTickedRowsAndShowsTheSummary)
{
    // The recorder keeps the messages the wizard shows, so the summary can be read back without a
    // dialog.
    ui::MessageRecorder messages;
    TF_Hygl_Import wizard;
    wizard.prepare();
    EXPECT_FALSE(child<QPushButton>(&wizard, "btnNext4")->isEnabled());
    wizard.btnNext3Click();
    ASSERT_TRUE(wizard.openFile(writeCsv(dir.filePath("list.csv"), csvText())));
    EXPECT_TRUE(child<QPushButton>(&wizard, "btnNext4")->isEnabled());
    // With automatic numbering off, the file's card numbers are used, as in the import test, so
    // the same summary is expected.
    child<QCheckBox>(&wizard, "chkAutoBH")->setChecked(false);
    wizard.btnNext4Click();

    // Unticking "全选" disables "导入" even when rows are ticked again by hand.
    auto *all = child<QCheckBox>(&wizard, "chkAll");
    auto *import = child<QPushButton>(&wizard, "btnImport");
    auto *rows = child<QTableWidget>(&wizard, "dataGrid");
    all->click();
    EXPECT_FALSE(import->isEnabled());
    rows->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_FALSE(import->isEnabled());
    all->click();
    EXPECT_TRUE(import->isEnabled());
    rows->item(4, 0)->setCheckState(Qt::Unchecked);
    // In cy_importdata -1 marks a ticked row and 0 an unticked one; the fifth row is 钱七.
    EXPECT_EQ(queryRows("select id_sele from cy_importdata order by id"), "-1\n-1\n-1\n-1\n0");

    import->click();
    EXPECT_EQ(messages.last(), "导入完毕\n\n共5条记录\n\n成功导入3条\n\n失败1条\n\n取消导入1条");
    // Four members: the stored A002 and the three imported ones.
    EXPECT_EQ(queryRows("select count(*) from cy_hyxx"), "4");
}

// Members are written in blocks: the numbers run on over the blocks'
// borders, and a card number repeated within the sheet (in any case) is
// refused like one already stored.
TEST_F(ImportTest, NumbersAndRepeatedCardsAcrossBlocks)
{
    Sheet sheet;
    sheet.headers = {"会员姓名", "会员卡号"};
    // 450 rows span more than one block, so the numbers must run on across a border.
    for (int r = 0; r < 450; ++r) sheet.rows << SheetRow({QString("会员%1").arg(r), QString("K%1").arg(r)});
    sheet.rows[300] = SheetRow({"重复", "k5"});
    sheet.rows[310] = SheetRow({"旧卡", "a002"});
    const QHash<QString, int> columns = mappedColumns(mapHeaders(sheet.headers));
    QVector<PreviewRow> preview = buildPreview(sheet, columns, true, true);
    // Card numbers here are replaced by automatic ones, so all 450 land, including the rows with
    // k5 and a002.
    ImportSummary summary = importMembers(sheet, columns, preview, {"01", true, false, QDate(2026, 3, 15)});
    EXPECT_EQ(summary.imported, 450);
    EXPECT_EQ(queryRows("select min(hy_bh),max(hy_bh),min(hy_sn),max(hy_sn),count(distinct hy_sn) from cy_hyxx "
                        "where hy_bh like 'HY%'"),
              "HY100001|HY100450|100002|100451|450");

    fixtureWrite("delete from cy_hyxx where hy_bh like 'HY%'");
    preview = buildPreview(sheet, columns, false, true);
    // Without automatic numbers, k5 repeats K5 from earlier in the sheet and a002 repeats the
    // stored A002, each in a different case; both are refused, so 448 land.
    summary = importMembers(sheet, columns, preview, {"01", false, false, QDate(2026, 3, 15)});
    EXPECT_EQ(summary.imported, 448);
    EXPECT_EQ(summary.outcomes.at(300).status, "导入失败,会员卡号不能重复!");
    EXPECT_EQ(summary.outcomes.at(310).status, "导入失败,会员卡号不能重复!");
    EXPECT_EQ(db::getScalar("select count(*) from cy_importdata where id_image=3"), "2");

    // A name repeated within one block, with "会员名称不允许重复".
    Sheet twice;
    twice.headers = {"会员姓名"};
    twice.rows = {{"同名"}, {"别名"}, {"同名"}};
    const QHash<QString, int> nameColumn = mappedColumns(mapHeaders(twice.headers));
    preview = buildPreview(twice, nameColumn, true, true);
    // The name check is on, and the second 同名 repeats one written earlier in the same block; it is
    // refused, and only one 同名 is stored.
    summary = importMembers(twice, nameColumn, preview, {"01", true, true, QDate(2026, 3, 15)});
    EXPECT_EQ(summary.outcomes.at(2).status, "导入失败,会员名称已经存在!");
    EXPECT_EQ(db::getScalar("select count(*) from cy_hyxx where hy_name='同名'"), "1");
}
