#include "members/core/import.h"
#include "members/core/importsheet.h"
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

using namespace members;

namespace {

const QStringList captions = {"会员卡号", "会员姓名", "性别", "会员积分", "健身教练", "加入日期", "会员生日"};

// Five named members with a blank row between the second and the third:
// 李四 repeats the card number of a stored member, 王五 has no sex and
// points "abc", 赵六 brings the new coach 小周.
QVector<QVector<QVariant>> fixtureRows()
{
    return {
        {"A001", "张三", "女", 12, "小张", "2025-01-02", "03-04"},
        {"A002", "李四", "男", 0, "", "2025-01-02", "03-04"},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {"A003", "王五", "", "abc", "", "2025-01-02", "03-04"},
        {"A004", "赵六", "F", 5.5, "小周", "2025-01-02", "03-04"},
        {"A005", "钱七", "男", 1, "小周", "2025-01-02", "03-04"},
    };
}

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
    iconv_t cd = iconv_open("GBK", "UTF-8");
    QByteArray out(utf8.size() * 2, '\0');
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = utf8.size();
    char *dst = out.data();
    size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    out.truncate(out.size() - int(outLeft));
    return out;
}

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

class ImportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addMember(TestMember().cardNo("A002").name("旧会员"));
    }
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

TEST_F(ImportTest, SheetWithTheCaptionsMapsEveryColumnByItself)
{
    const QList<ImportMapping> mapping = mapHeaders(QStringList(captions) << "其他");
    QStringList fields;
    for (const ImportMapping &m : mapping) fields << m.field + (m.selected ? "+" : "-");
    EXPECT_EQ(fields, QStringList({"hy_bh+", "hy_name+", "hy_sex+", "hy_jf+", "hy_jl+", "hy_jrrq+", "hy_sr+", "-"}));
    EXPECT_EQ(queryRows("select i_excelfield,i_fieldid,i_sele from cy_importchk order by id limit 2"),
              "会员卡号|hy_bh|-1\n会员姓名|hy_name|-1");
}

TEST_F(ImportTest, WorkbookSheetMustCarryTheFileName)
{
    const QString path = xlsPath("名单");
    ASSERT_EQ(readSheet(path).error, "");
    QFile::rename(path, dir.filePath("会员.xls"));
    EXPECT_EQ(readSheet(dir.filePath("会员.xls")).error,
              "您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
    EXPECT_EQ(readSheet(dir.filePath("无此文件.xls")).error,
              "您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
}

TEST_F(ImportTest, PreviewOffersNamedRowsAndCountsNumbersOverBlankRows)
{
    const Sheet sheet = readSheet(xlsPath()).sheet;
    ASSERT_EQ(sheet.rows.size(), 6);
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
    const QStringList paths = {xlsPath(), writeCsv(dir.filePath("list.csv"), csvText()),
                               writeCsv(dir.filePath("gbk.csv"), toGbk(csvText()))};
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        db::execSql("delete from cy_hyxx where hy_bh<>'A002'");
        db::execSql("delete from cy_user where u_name='小周'");
        const ImportSummary summary = runImport(path, false);
        EXPECT_EQ(summary.text(), "导入完毕\n\n共5条记录\n\n成功导入3条\n\n失败1条\n\n取消导入1条");
        EXPECT_EQ(queryRows("select id_exceldata,id_image,id_status from cy_importdata order by id"),
                  "[A001]张三|2|导入成功\n"
                  "[A002]李四|3|导入失败,会员卡号不能重复!\n"
                  "[A003]王五|1|性别为空，将使用默认性别!\n"
                  "[A004]赵六|2|导入成功\n"
                  "[A005]钱七|1|");
        EXPECT_EQ(queryRows("select hy_sn,hy_bh,hy_name,hy_sex,hy_jf,hk_sn,hy_jl,hy_jrrq,hy_sr,hy_jm,hy_yxcs "
                            "from cy_hyxx where hy_bh<>'A002' order by hy_sn"),
                  "100002|A001|张三|女|120000|01|小张|2025-01-02|03-04|ZS|0\n"
                  "100003|A003|王五|男|0|01||2025-01-02|03-04|WW|0\n"
                  "100004|A004|赵六|女|55000|01|小周|2025-01-02|03-04|ZL|0");
        EXPECT_EQ(queryRows("select u_name,du_sn from cy_user where u_name in ('小张','小周') order by id"),
                  "小张|100001\n小周|100001");
    }
}

TEST_F(ImportTest, AutomaticNumbersAreConsecutiveAndDefaultsFillEmptyCells)
{
    Sheet sheet;
    sheet.headers = {"会员姓名", "会员卡号"};
    sheet.rows = {{"甲", "X1"}, {"", ""}, {"乙", "X2"}};
    const QHash<QString, int> columns = mappedColumns(mapHeaders(sheet.headers));
    const QVector<PreviewRow> preview = buildPreview(sheet, columns, true, true);
    const ImportSummary summary = importMembers(sheet, columns, preview, {"02", true, false, QDate(2026, 3, 15)});
    EXPECT_EQ(summary.imported, 2);
    EXPECT_EQ(queryRows("select hy_bh,hy_name,hy_sex,hy_jrrq,hy_sr,hy_jl,hy_kkrq is null from cy_hyxx "
                        "where hk_sn='02' order by hy_sn"),
              "HY100001|甲|男|2026-03-15|03-15||1\nHY100002|乙|男|2026-03-15|03-15||1");
    EXPECT_EQ(summary.outcomes.at(0).status, "性别为空，将使用默认性别!");
}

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

TEST(CsvText, QuotedCellsAndGbkBytes)
{
    EXPECT_EQ(parseCsv("a,\"b,\"\"c\"\"\"\r\n\"x\ny\",z"),
              (QVector<QStringList>{{"a", "b,\"c\""}, {"x\ny", "z"}}));
    // 张三 in GBK.
    EXPECT_EQ(decodeCsvBytes(QByteArray("\xD5\xC5\xC8\xFD,1")), "张三,1");
    EXPECT_EQ(decodeCsvBytes(QByteArray("\xEF\xBB\xBF\xE5\xBC\xA0")), "张");
    EXPECT_EQ(parseCsv(decodeCsvBytes(toGbk("姓名\r\n"))), (QVector<QStringList>{{"姓名"}}));
}

// The wizard as the operator goes through it, on the .csv fixture.
TEST_F(ImportTest, WizardImportsTheTickedRowsAndShowsTheSummary)
{
    ui::MessageRecorder messages;
    TF_Hygl_Import wizard;
    wizard.prepare();
    EXPECT_FALSE(child<QPushButton>(&wizard, "btnNext4")->isEnabled());
    wizard.btnNext3Click();
    ASSERT_TRUE(wizard.openFile(writeCsv(dir.filePath("list.csv"), csvText())));
    EXPECT_TRUE(child<QPushButton>(&wizard, "btnNext4")->isEnabled());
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
    EXPECT_EQ(queryRows("select id_sele from cy_importdata order by id"), "-1\n-1\n-1\n-1\n0");

    import->click();
    EXPECT_EQ(messages.last(), "导入完毕\n\n共5条记录\n\n成功导入3条\n\n失败1条\n\n取消导入1条");
    EXPECT_EQ(queryRows("select count(*) from cy_hyxx"), "4");
}
