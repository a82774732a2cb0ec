/*
 * Tests the purchasing core and its receipt and return screens against the test database. Lines
 * are queued per operator with addPendingLine, and saveDocument turns one operator's queue into a
 * numbered document that moves stock. The goods queries decide what each screen offers. The
 * fixture seeds one goods with stock 10 and one with stock 0, and the helpers book documents and
 * read stock and purchase counts back. Expected rows hold money in stored form, where 2 is kept as
 * 20000. The screen tests call public slots, answer modal dialogs through onNextModal and capture
 * messages with recorders.
 */
#include "db/database.h"
#include "db/money.h"
#include "db/sql.h"
#include "goods/core/purchasing.h"
#include "support/testdb.h"

#include <QSet>
#include <QSqlQuery>
#include <atomic>
#include <thread>

using namespace goods;
using db::Money;

namespace {

// Whole amounts only; a fractional amount in these tests goes through Money::parse instead.
Money m(int whole) { return Money::fromInt(whole); }

// Writes the goods row straight through the fixture, not through the purchasing code. The disabled
// and stocked flags go into g_jy and g_jrkc as bits, stock goes into g_kc, and the purchase count
// g_cgpl starts at 0. Purchase price and cost are fixed at 2 and 3, which is why a later test
// still expects 20000|30000 for them.
void addGoods(const char *sn, const char *name, int stock, bool disabled = false, bool stocked = true,
              const char *classSn = "1012")
{
    fixtureWrite("insert into cy_goods (g_sn,g_name,g_jm,gc_sn,gc_cid,g_jy,g_jrkc,dw_name,g_kc,g_cgpl,g_jj,g_cbj) "
                 "values (?,?,'',?,0,?,?,'瓶',?,0,?,?)",
                 {sn, QString::fromUtf8(name), classSn, db::bit(disabled), db::bit(stocked), m(stock).toDb(),
                  m(2).toDb(), m(3).toDb()});
}

// The operator every test books under unless it names another, such as "other" or a desk's own
// operator.
QString operatorName() { return QStringLiteral("admin"); }

// Queues one line per (goods code, quantity) pair, all at the same price, and expects each to be
// accepted. It then saves them as one document and returns its number; an empty number means
// nothing was saved.
QString book(Movement movement, const QList<std::pair<const char *, int>> &lines, int price = 4)
{
    for (const auto &line : lines) EXPECT_EQ(addPendingLine(operatorName(), line.first, m(price), m(line.second)), "");
    return saveDocument(movement, operatorName()).number;
}

// Reads stock back through Money::fromDb so it compares directly with m(...): a stored 200000
// equals m(20).
Money stockOf(const char *sn) { return Money::fromDb(db::scalar("select g_kc from cy_goods where g_sn=?", {sn})); }
// The cases below show this rising by one for each saved line of the goods, and return lines count
// too.
int purchasesOf(const char *sn) { return db::scalar("select g_cgpl from cy_goods where g_sn=?", {sn}).toInt(); }

// Runs a built statement with its binds and collects one column, g_sn by default, in the order the
// statement returns rows.
QStringList listed(const db::Statement &q, const char *field = "g_sn")
{
    QStringList codes;
    QSqlQuery rows = db::exec(q.sql, q.binds);
    while (rows.next()) codes << rows.value(QString::fromLatin1(field)).toString();
    return codes;
}

}  // namespace

// Each test starts from DbTest's database plus G01 with stock 10 and G02 with stock 0.
class Purchasing : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addGoods("G01", "矿泉水", 10);
        addGoods("G02", "毛巾", 0);
    }
};

// The sequence at the end runs separately for receipts (CJ) and returns (CT). The date part
// changes when setNow moves to the next day, and both sequences restart at 0001 there, whichever
// movement comes first.
TEST_F(Purchasing, DocumentNumbersRunPerPrefixAndDay)
{
    EXPECT_EQ(book(Movement::Receipt, {{"G01", 1}}), "CJ260315010001");
    EXPECT_EQ(book(Movement::Receipt, {{"G02", 1}}), "CJ260315010002");
    EXPECT_EQ(book(Movement::Return, {{"G01", 1}}), "CT260315010001");
    EXPECT_EQ(book(Movement::Receipt, {{"G01", 1}}), "CJ260315010003");
    EXPECT_EQ(book(Movement::Return, {{"G01", 1}}), "CT260315010002");
    setNow("2026-03-16 09:00:00");
    EXPECT_EQ(book(Movement::Return, {{"G01", 1}}), "CT260316010001");
    EXPECT_EQ(book(Movement::Receipt, {{"G01", 1}}), "CJ260316010001");
}

// Worked numbers: 2.5 × 6 is stored as 150000, 8 × 3 as 240000 and 3 × 4 as 120000. G01's two
// lines stay separate rows and both add to stock, so G01 ends at 10 + 6 + 4 = 20.
TEST_F(Purchasing, AReceiptStoresItsLinesRaisesStockAndCountsPurchases)
{
    ASSERT_EQ(addPendingLine(operatorName(), "G01", *Money::parse("2.5"), m(6)), "");
    ASSERT_EQ(addPendingLine(operatorName(), "G02", m(8), m(3)), "");
    ASSERT_EQ(addPendingLine(operatorName(), "G01", m(3), m(4)), "");  // the same goods again, a line of its own
    // The result is not checked; this line only has to exist under another operator so the save
    // can be shown to leave it alone.
    addPendingLine(QStringLiteral("other"), "G02", m(1), m(50));
    const SavedDocument saved = saveDocument(Movement::Receipt, operatorName());
    EXPECT_EQ(saved.number, "CJ260315010001");
    EXPECT_TRUE(saved.belowZero.isEmpty());

    // Rows keep queue order, and each one carries the document number, the save day and the
    // operator.
    EXPECT_EQ(queryRows("select gl_djh,g_sn,j_dj,j_sl,j_zje,j_jhrq,a_name from cy_jhd order by id"),
              "CJ260315010001|G01|25000|60000|150000|2026-03-15|admin\n"
              "CJ260315010001|G02|80000|30000|240000|2026-03-15|admin\n"
              "CJ260315010001|G01|30000|40000|120000|2026-03-15|admin");
    EXPECT_EQ(stockOf("G01"), m(20));
    EXPECT_EQ(stockOf("G02"), m(3));
    EXPECT_EQ(purchasesOf("G01"), 2);
    EXPECT_EQ(purchasesOf("G02"), 1);
    // The preset purchase price and the cost stay as they were.
    EXPECT_EQ(queryRows("select g_jj,g_cbj from cy_goods where g_sn='G01'"), "20000|30000");
    // The document is done; another operator's lines stay his.
    EXPECT_EQ(pendingLineCount(operatorName()), 0);
    EXPECT_EQ(pendingLineCount(QStringLiteral("other")), 1);
}

// A return stores its quantity and total as negatives, so 5 at 6 becomes -50000 and -300000. Stock
// has no floor: G02 goes 0 + 2 - 5 = -3, while G01 goes 10 - 4 = 6.
TEST_F(Purchasing, AReturnStoresNegativeQuantitiesAndMayTakeStockBelowZero)
{
    book(Movement::Receipt, {{"G02", 2}});
    ASSERT_EQ(addPendingLine(operatorName(), "G02", m(6), m(5)), "");
    ASSERT_EQ(addPendingLine(operatorName(), "G01", m(6), m(4)), "");
    const SavedDocument saved = saveDocument(Movement::Return, operatorName());
    EXPECT_EQ(saved.number, "CT260315010001");
    EXPECT_EQ(queryRows("select g_sn,j_dj,j_sl,j_zje from cy_jhd where gl_djh like 'CT%' order by id"),
              "G02|60000|-50000|-300000\nG01|60000|-40000|-240000");
    EXPECT_EQ(stockOf("G02"), m(-3));
    EXPECT_EQ(stockOf("G01"), m(6));
    // One receipt line plus one return line of G02 make 2.
    EXPECT_EQ(purchasesOf("G02"), 2);
    // The operator is told which goods are now below zero.
    ASSERT_EQ(saved.belowZero.size(), 1);
    EXPECT_TRUE(saved.belowZero[0].startsWith(QStringLiteral("毛巾"))) << saved.belowZero[0].toStdString();
    EXPECT_TRUE(saved.belowZero[0].contains(QStringLiteral("-3.00")));
}

// Each refusal is checked on add and on modify. The case of zero price and zero quantity reports
// the price, so price is checked before quantity.
TEST_F(Purchasing, ALineNeedsAPositivePriceAndQuantity)
{
    struct Case {
        Money price, quantity;
        QString refusal;
    } cases[] = {
        {m(0), m(1), msg::priceNotPositive()},
        {m(-1), m(1), msg::priceNotPositive()},
        {m(0), m(0), msg::priceNotPositive()},
        {m(1), m(0), msg::quantityNotPositive()},
        {m(1), m(-2), msg::quantityNotPositive()},
    };
    ASSERT_EQ(addPendingLine(operatorName(), "G01", m(5), m(2)), "");
    // This is the only queued line, so a scalar query with no where clause finds its id.
    const qint64 id = db::scalar("select id from cy_tempspxf").toLongLong();
    for (const Case &c : cases) {
        EXPECT_EQ(addPendingLine(operatorName(), "G02", c.price, c.quantity), c.refusal);
        EXPECT_EQ(modifyPendingLine(operatorName(), id, c.price, c.quantity), c.refusal);
    }
    // No refused add or modify left a trace: the first line still holds 5 × 2 = 10, and ts_dzl
    // holds 1 in stored form.
    EXPECT_EQ(queryRows("select g_sn,ts_dj,ts_sl,ts_zje,ts_dzl from cy_tempspxf"), "G01|50000|20000|100000|10000");
    ASSERT_EQ(modifyPendingLine(operatorName(), id, m(7), m(3)), "");
    EXPECT_EQ(queryRows("select g_sn,ts_dj,ts_sl,ts_zje from cy_tempspxf"), "G01|70000|30000|210000");
}

// With an empty queue, saving returns an empty number and writes no document row and no stock
// change.
TEST_F(Purchasing, AnEmptyDocumentWritesNothingAndAnotherOperatorsLinesAreNeverTaken)
{
    addPendingLine(QStringLiteral("other"), "G01", m(1), m(5));
    EXPECT_EQ(saveDocument(Movement::Receipt, operatorName()).number, "");
    EXPECT_EQ(queryRows("select count(*) from cy_jhd"), "0");
    EXPECT_EQ(stockOf("G01"), m(10));
    // Another operator cannot change or delete this operator's lines.
    const qint64 id = db::scalar("select id from cy_tempspxf").toLongLong();
    EXPECT_FALSE(pendingLine(operatorName(), id).has_value());
    // Both results are ignored; the unchanged 1 and 5 below are the check.
    modifyPendingLine(operatorName(), id, m(9), m(9));
    deletePendingLine(operatorName(), id);
    EXPECT_EQ(queryRows("select ts_dj,ts_sl from cy_tempspxf"), "10000|50000");
}

// Receipts offer enabled, stocked goods, so G03 (disabled) and G04 (not stocked) drop out. The
// extra arguments narrow the list to one class, and the text matches part of a name.
TEST_F(Purchasing, GoodsOfferedToReceiptsAndReturns)
{
    addGoods("G03", "停用", 0, true);
    addGoods("G04", "服务", 0, false, false);
    addGoods("G05", "瑜伽垫", 0, false, true, "1011");
    EXPECT_EQ(listed(documentGoodsQuery(Movement::Receipt, QString())), QStringList({"G01", "G02", "G05"}));
    EXPECT_EQ(listed(documentGoodsQuery(Movement::Receipt, QString(), "1011", true)), QStringList({"G05"}));
    EXPECT_EQ(listed(documentGoodsQuery(Movement::Receipt, QStringLiteral("毛"))), QStringList({"G02"}));
    // A return offers only goods that were received.
    EXPECT_EQ(listed(documentGoodsQuery(Movement::Return, QString())), QStringList());
    book(Movement::Receipt, {{"G02", 1}, {"G05", 1}});
    // A return of G01 does not make G01 eligible, because only receipt lines count.
    book(Movement::Return, {{"G01", 1}});
    EXPECT_EQ(listed(documentGoodsQuery(Movement::Return, QString())), QStringList({"G02", "G05"}));
    EXPECT_EQ(listed(documentGoodsQuery(Movement::Return, QString(), "1012", true)), QStringList({"G02"}));
    // Recent receipts come back in reverse of booking order, even within one document.
    EXPECT_EQ(listed(recentReceiptsQuery(QString())), QStringList({"G05", "G02"}));
}

// Two desks on their own connections save documents at the same moment:
// each number is given once.
TEST_F(Purchasing, TwoDesksSavingAtOnceNeverGetTheSameNumber)
{
    // Each desk saves 15 one-line receipts, so 30 documents in all.
    constexpr int perDesk = 15;
    struct Desk {
        QStringList numbers;
        QString error;
    } desks[2];
    // Counts threads that have tried to open. Each thread spins until both are in, so their saves
    // overlap instead of running one after the other.
    std::atomic<int> ready{0};
    const QString path = dbPath();
    const auto work = [&](int k) {
        Desk &desk = desks[k];
        const QString name = QStringLiteral("desk%1").arg(k);
        const QString op = QStringLiteral("op%1").arg(k);
        // Each thread opens its own named connection on the same database file. A failed open
        // still increments ready, so the other thread does not spin forever.
        const db::OpenResult opened = db::openConnection(path, name);
        ++ready;
        if (!opened.ok) {
            desk.error = opened.error;
            return;
        }
        // Points this thread's db calls at its own connection; it is cleared again before the
        // connection is closed.
        db::useConnection(name);
        while (ready.load() < 2) std::this_thread::yield();
        // A database error ends this desk's loop and is kept as its error. The test then fails on
        // the checks below instead of the exception escaping the thread.
        try {
            for (int i = 0; i < perDesk; ++i) {
                addPendingLine(op, "G01", m(1), m(1));
                desk.numbers << saveDocument(Movement::Receipt, op).number;
            }
        } catch (const db::DbError &e) {
            desk.error = e.message();
        }
        db::useConnection(QString());
        db::closeConnection(name);
    };
    std::thread first(work, 0), second(work, 1);
    first.join();
    second.join();
    EXPECT_EQ(desks[0].error.toStdString(), "");
    EXPECT_EQ(desks[1].error.toStdString(), "");
    const QStringList all = desks[0].numbers + desks[1].numbers;
    // Any repeated number would make the set smaller than 30.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 2 * perDesk);
    // Every save adds 1 to G01, so stock ends at 10 + 30 = 40.
    EXPECT_EQ(stockOf("G01"), m(10 + 2 * perDesk));
    EXPECT_EQ(queryRows("select count(distinct gl_djh) from cy_jhd"), "30");
}

// ---- the receipt and return screens

#include "goods/tf_cgjh.h"
#include "goods/tf_cgjh_sele.h"
#include "goods/tf_cgth.h"
#include "support/modal.h"
#include "ui/listgrid.h"
#include "ui/messages.h"
#include "ui/report.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Fills the line dialog that opens next and confirms it; the refusals it
// shows are recorded.
void answerLine(const QString &price, const QString &quantity, bool confirmTwice = false)
{
    // Registers the handler for the next modal dialog only, so it must be called before the action
    // that opens that dialog.
    onNextModal([=](QDialog *dialog) {
        auto *line = qobject_cast<TF_Cgjh_Sele *>(dialog);
        ASSERT_NE(line, nullptr);
        // The price of 0 is refused with priceNotPositive; that refusal is the message the screen
        // test later expects to find recorded.
        if (confirmTwice) {
            // First refused: the dialog stays open with what was typed.
            line->priceBox()->setText(QStringLiteral("0"));
            line->btnOKClick();
            EXPECT_TRUE(line->isVisible());
        }
        line->priceBox()->setText(price);
        line->quantityBox()->setText(quantity);
        line->btnOKClick();
    });
}

}  // namespace

// The leftover line is gone after prepare: the grid starts empty and G02 later ends at 6, not 105.
// The two lines, 2.5 × 4 = 10 and 3 × 6 = 18, give the footer total ￥28.00.
TEST_F(Purchasing, TheReceiptScreenBooksADocumentOfTwoGoods)
{
    ui::MessageRecorder messages;
    addPendingLine(operatorName(), "G02", m(1), m(99));  // left behind by a crash
    TF_Cgjh screen;
    screen.prepare();
    EXPECT_EQ(screen.pendingGrid()->rowCount(), 0);
    ASSERT_EQ(screen.goodsGrid()->rowCount(), 2);

    screen.goodsGrid()->setCurrentRow(0);
    answerLine(QStringLiteral("2.5"), QStringLiteral("4"));
    screen.btnSeleClick();
    screen.goodsGrid()->setCurrentRow(1);
    answerLine(QStringLiteral("3"), QStringLiteral("6"), true);
    screen.btnSeleClick();
    EXPECT_EQ(messages.shown, QStringList({msg::priceNotPositive()}));
    ASSERT_EQ(screen.pendingGrid()->rowCount(), 2);
    EXPECT_EQ(screen.pendingGrid()->footerText().contains(QStringLiteral("￥28.00")), true)
        << screen.pendingGrid()->footerText().toStdString();

    // F5 is sent to the shown screen as a key press. The checks below show it saves: G01 goes 10 +
    // 4 = 14 and G02 goes 0 + 6 = 6.
    screen.show();
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(&screen, &f5);
    EXPECT_EQ(stockOf("G01"), m(14));
    EXPECT_EQ(stockOf("G02"), m(6));
    EXPECT_EQ(screen.pendingGrid()->rowCount(), 0);
    EXPECT_EQ(queryRows("select distinct gl_djh from cy_jhd"), "CJ260315010001");
}

TEST_F(Purchasing, LeavingAnUnsavedDocumentAsks)
{
    ui::MessageRecorder messages;
    TF_Cgjh screen;
    screen.prepare();
    screen.show();
    addPendingLine(operatorName(), "G01", m(2), m(3));
    messages.threeWayAnswers = {ui::Answer::Cancel};
    // Cancel keeps the screen open and keeps the lines queued.
    screen.reject();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(messages.asked, QStringList({msg::askSaveDocument()}));
    messages.threeWayAnswers = {ui::Answer::No};
    // No closes the screen, drops the queued lines and leaves stock untouched.
    screen.reject();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(pendingLineCount(operatorName()), 0);
    EXPECT_EQ(stockOf("G01"), m(10));

    screen.prepare();
    screen.show();
    addPendingLine(operatorName(), "G01", m(2), m(3));
    messages.threeWayAnswers = {ui::Answer::Yes};
    // Yes saves before closing, so stock goes 10 + 3 = 13.
    screen.reject();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(stockOf("G01"), m(13));
    // Nothing pending: no question.
    messages.clear();
    screen.show();
    screen.reject();
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(Purchasing, TheReturnScreenSaysWhichStockFellBelowZero)
{
    ui::MessageRecorder messages;
    book(Movement::Receipt, {{"G02", 1}});
    TF_Cgth screen;
    // Only G02 has been received, so it is the one row offered.
    screen.prepare();
    ASSERT_EQ(screen.goodsGrid()->rowCount(), 1);  // only goods that were received
    EXPECT_EQ(screen.pages()->count(), 2);         // no "最近进货" tab
    answerLine(QStringLiteral("4"), QStringLiteral("3"));
    screen.btnSeleClick();
    screen.btnOKClick();
    // Stock goes 1 - 3 = -2, so exactly one below-zero message is expected.
    EXPECT_EQ(stockOf("G02"), m(-2));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith(msg::stockBelowZero())) << messages.shown[0].toStdString();
    EXPECT_EQ(queryRows("select gl_djh,j_sl from cy_jhd where gl_djh like 'CT%'"), "CT260315010001|-30000");
}

// Nothing is previewed for an empty queue. With two lines, 2 × 3 + 5 × 1 = 11 appears as the
// total.
TEST_F(Purchasing, TheDocumentsLinesArePrinted)
{
    ui::PreviewRecorder previews;
    TF_Cgjh screen;
    screen.prepare();
    screen.printLines();  // nothing to print yet
    EXPECT_TRUE(previews.shown.isEmpty());
    addPendingLine(operatorName(), "G01", m(2), m(3));
    addPendingLine(operatorName(), "G02", m(5), m(1));
    // The lines were queued through the core rather than the screen, so the grid is refreshed
    // before printing.
    screen.pendingGrid()->refresh();
    screen.printLines();
    ASSERT_EQ(previews.shown.size(), 1);
    for (const char *text : {"商品进货单", "操作员：admin", "矿泉水", "毛巾", "￥11.00"})
        EXPECT_TRUE(previews.shown[0].contains(QString::fromUtf8(text))) << text;
}
