/*
 * Tests the ticket printed when a member card is looked up at the gate. settingsWith builds print
 * settings with chosen fields switched on, and run captures the standard output of the pdftotext
 * and pdfinfo tools. The tests save settings, open TF_MainForm, type a card number and call
 * lookup, then inspect the HTML that TicketRecorder collected. That HTML is also rendered to a PDF
 * to check its text and page width.
 */
#include "gatefixture.h"

#include "gate/ticket.h"
#include "gate/tf_mainform.h"

#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

gate::PrintSettings settingsWith(const QStringList &flagsOn)
{
    gate::PrintSettings s;
    s.zjdy = true;
    s.dyzlx = "58mm";
    s.bt1 = "澄川旗舰店";
    s.bt2 = "欢迎惠顾";
    s.jz1 = "请保管好小票";
    s.jz2 = "谢谢";
    // Every ticket field gets an explicit entry, true only if its column is listed, so
    // switched-off fields are stored as false rather than left out.
    for (const gate::TicketField &f : gate::ticketFields()) s.flags.insert(f.column, flagsOn.contains(f.column));
    return s;
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Waits at most 30 seconds; on a timeout or a failed start the result is an empty string, so
    // the text checks fail instead of hanging.
    if (!p.waitForFinished(30000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST_F(GateTest, SettingsStoredAndReadBack)
{
    gate::savePrintSettings(settingsWith({"pp_hykh", "pp_sycs", "pp_txnr"}));
    const gate::PrintSettings s = gate::loadPrintSettings();
    EXPECT_TRUE(s.zjdy);
    EXPECT_EQ(s.dyzlx, "58mm");
    EXPECT_EQ(s.bt1, "澄川旗舰店");
    EXPECT_EQ(s.jz2, "谢谢");
    QStringList on;
    for (auto it = s.flags.begin(); it != s.flags.end(); ++it)
        if (it.value()) on << it.key();
    // Only the three columns switched on in settingsWith come back true, joined in the iteration
    // order of flags.
    EXPECT_EQ(on.join(","), "pp_hykh,pp_sycs,pp_txnr");
    // Saving with zjdy set also stores pp_zjdy as the text "True" among the parameters.
    EXPECT_EQ(db::loadParameters().pp_zjdy, "True");
}

TEST_F(GateTest, TicketOfTheLastVisitPrintedToPdf)
{
    gate::savePrintSettings(settingsWith({"pp_hykh", "pp_sycs", "pp_txnr"}));
    // The member starts with hy_yxcs 1, so after the lookup uses one visit the ticket shows 0
    // remaining.
    const QString sn = addMember({{"hy_bh", "T501"}, {"hy_name", "宋雨"}, {"hk_sn", "02"}, {"hy_yxcs", 1},
                                  {"hy_dqrq", "2026-03-18"}});
    // Created before the form so that each ticket shown during lookup is captured as HTML in
    // shown.
    gate::TicketRecorder tickets;
    gate::TF_MainForm form;
    form.activateTerminal();
    form.findChild<QLineEdit *>("tkh")->setText("T501");
    form.lookup();
    ASSERT_EQ(tickets.shown.size(), 1);
    const QString html = tickets.shown.first();
    EXPECT_TRUE(html.contains("会员卡号：<br>T501"));
    EXPECT_TRUE(html.contains("剩余次数：<br>0"));
    EXPECT_TRUE(html.contains("提醒内容：" + gate::notes::expiring));
    EXPECT_TRUE(html.contains("澄川旗舰店"));
    // Fields whose flag is off print nothing, not their names.
    EXPECT_FALSE(html.contains("宋雨"));
    // On failure the whole HTML is printed, to show where a bracket appeared.
    EXPECT_FALSE(html.contains("[")) << html.toStdString();
    EXPECT_EQ(count("cy_hysk", sn), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("ticket.pdf");
    // An empty string means printTicketToPdf succeeded.
    ASSERT_EQ(gate::printTicketToPdf(html, "58mm", pdf), "");
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains("会员登记单")) << text.toStdString();
    EXPECT_TRUE(text.contains("提醒内容：" + gate::notes::expiring)) << text.toStdString();
    EXPECT_TRUE(text.contains("谢谢")) << text.toStdString();
    // The page is as wide as the paper: 58 mm or 80 mm.
    const auto widthMm = [&](const QString &paper) {
        EXPECT_EQ(gate::printTicketToPdf(html, paper, pdf), "");
        const QRegularExpressionMatch m =
            QRegularExpression("Page size:\\s+([0-9.]+) x").match(run("pdfinfo", {pdf}));
        // pdfinfo reports points, 72 per inch and 25.4 mm per inch, so 58 mm paper gives about
        // 164.4 pt and 164.4 × 25.4 / 72 rounds back to 58; -1 means no page size was found.
        return m.hasMatch() ? qRound(m.captured(1).toDouble() * 25.4 / 72) : -1;
    };
    EXPECT_EQ(widthMm("58mm"), 58);
    EXPECT_EQ(widthMm("80mm"), 80);
}

TEST_F(GateTest, NoTicketWhenSwitchedOffOrRefused)
{
    gate::PrintSettings s = settingsWith({"pp_hykh"});
    s.zjdy = false;
    gate::savePrintSettings(s);
    addMember({{"hy_bh", "N1"}});
    // N1 is skipped because zjdy is off, and N2 is skipped because its hy_status is 2.
    addMember({{"hy_bh", "N2"}, {"hy_status", 2}});
    gate::TicketRecorder tickets;
    gate::TF_MainForm form;
    form.activateTerminal();
    for (const char *card : {"N1", "N2"}) {
        form.findChild<QLineEdit *>("tkh")->setText(card);
        form.lookup();
    }
    EXPECT_TRUE(tickets.shown.isEmpty());
}
