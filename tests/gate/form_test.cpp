/*
 * Drives the check-in terminal's main form and its print settings dialog through their widgets,
 * found by object name. Each test gets a freshly activated form. Putting a card into the tkh box
 * and calling lookup stands for a swipe, after which the panel labels, the note frame, the photo
 * label and the visit grid are read back. Photos are written to the picture folder beside the test
 * program and removed in TearDown.
 */
#include "gatefixture.h"

#include "gate/tf_mainform.h"
#include "gate/tf_printset.h"
#include "ui/listgrid.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

class GateFormTest : public GateTest {
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        form = new gate::TF_MainForm;
        // The form reads the settings when activated, so a test that changes cy_xtcs has to call
        // activateTerminal again.
        form->activateTerminal();
    }
    void TearDown() override
    {
        delete form;
        // The form is deleted before the photo files it may have shown are removed.
        for (const QString &file : photos) QFile::remove(file);
        GateTest::TearDown();
    }

    QString label(const char *name) const { return form->findChild<QLabel *>(name)->text(); }
    QString note() const { return form->findChild<QLabel *>("tipText")->text(); }
    bool noteShown() const { return !form->findChild<QFrame *>("img_Tip")->isHidden(); }
    // A photo counts as shown only when the label holds a non-null pixmap, so a missing or
    // unreadable file must leave the pixmap null.
    bool photoShown() const { return !form->findChild<QLabel *>("Image_Photo")->pixmap().isNull(); }
    ui::ListGrid *visitGrid() const { return form->findChild<ui::ListGrid *>("cxGrid11"); }

    void type(const QString &card)
    {
        form->findChild<QLineEdit *>("tkh")->setText(card);
        // Sets the text and runs lookup directly, as a swipe does.
        form->lookup();
    }

    // A file below the picture folder beside the program, removed after the test.
    QString photo(const QString &name, bool readable)
    {
        const QString folder = QCoreApplication::applicationDirPath() + "/picture";
        QDir().mkpath(folder);
        const QString path = folder + "/" + name;
        // A readable photo is a real 64×48 PNG. Otherwise plain text is written under an image
        // name, so loading it as a picture fails.
        if (readable) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            image.save(path, "PNG");
        } else {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("not a picture");
        }
        photos << path;
        // Returns only the file name, which is what hy_pic holds; the tests expect the form to
        // find it in the picture folder.
        return name;
    }

    gate::TF_MainForm *form = nullptr;
    QStringList photos;
};

TEST_F(GateFormTest, SwipeShowsPanelPhotoNoteAndVisit)
{
    // The expiry 2026-03-20 is within the fixture's 7 notice days, so the expiring note is
    // expected alongside admission.
    const QString sn = addMember({{"hy_bh", "C88"}, {"hy_name", "林月"}, {"hy_dqrq", "2026-03-20"},
                                  {"hy_pic", photo("gate_test_c88.png", true)}, {"hy_note", "晨练"}});
    type("C88");
    EXPECT_EQ(label("hy_bh"), "C88");
    EXPECT_EQ(label("hy_name"), "林月");
    EXPECT_EQ(label("hk_name"), "年卡");
    EXPECT_EQ(label("hyzt"), "正常");
    EXPECT_EQ(label("skcs"), "1");
    EXPECT_EQ(label("hs_rq"), "");  // no visit before this one
    EXPECT_TRUE(noteShown());
    EXPECT_EQ(note(), gate::notes::expiring);
    EXPECT_TRUE(photoShown());
    EXPECT_EQ(visitGrid()->rowCount(), 1);
    EXPECT_EQ(visitGrid()->footerText(), "记录数：1");
    // After every lookup the card box is expected to be empty, ready for the next swipe.
    EXPECT_EQ(form->findChild<QLineEdit *>("tkh")->text(), "");
    EXPECT_EQ(count("cy_hysk", sn), 1);

    // An unknown card keeps the panel and says so.
    type("C89");
    EXPECT_EQ(note(), gate::notes::notFound);
    EXPECT_EQ(label("hy_bh"), "C88");
    EXPECT_EQ(form->findChild<QLineEdit *>("tkh")->text(), "");

    // A click on the note hides it.
    form->findChild<QPushButton *>("btn_Tip")->click();
    EXPECT_FALSE(noteShown());
}

TEST_F(GateFormTest, MissingOrUnreadablePhotoShowsNone)
{
    // P1 names a file that does not exist, and P2 names one that is not an image. Both must still
    // be admitted with their panels filled.
    const QString missing = addMember({{"hy_bh", "P1"}, {"hy_pic", "gate_test_nothing_here.jpg"}});
    const QString unreadable = addMember({{"hy_bh", "P2"}, {"hy_pic", photo("gate_test_p2.jpg", false)}});
    for (const QString &card : {QString("P1"), QString("P2")}) {
        type(card);
        EXPECT_EQ(label("hy_bh"), card);
        EXPECT_FALSE(photoShown()) << card.toStdString();
    }
    EXPECT_EQ(count("cy_hysk", missing), 1);
    EXPECT_EQ(count("cy_hysk", unreadable), 1);
}

TEST_F(GateFormTest, LeavingSwipeColumnsAndPicker)
{
    // Without the leaving swipe the leaving columns stay hidden.
    QStringList shown;
    for (const ui::GridColumn &c : visitGrid()->visibleColumns()) shown << c.caption;
    EXPECT_EQ(shown.join(","), "登记时间,教练");

    // With cs_tcsk and cs_mhcx turned on and the form activated again, the leaving-time and
    // in-club columns appear. The partial card K-1 then matches both K-10 and K-11 and opens the
    // picker instead of admitting anyone.
    fixtureWrite("update cy_xtcs set cs_tcsk=-1,cs_mhcx=-1");
    form->activateTerminal();
    shown.clear();
    for (const ui::GridColumn &c : visitGrid()->visibleColumns()) shown << c.caption;
    EXPECT_EQ(shown.join(","), "登记时间,离开时间,教练,在店状态");

    addMember({{"hy_bh", "K-10"}});
    const QString second = addMember({{"hy_bh", "K-11"}, {"hy_name", "周平"}});
    type("K-1");
    auto *picker = form->findChild<QFrame *>("RzPanel_Hy");
    auto *grid = form->findChild<QTableWidget *>("cxGrid1");
    EXPECT_FALSE(picker->isHidden());
    EXPECT_EQ(grid->rowCount(), 2);
    // A name in tKey filters the picker grid to the single matching row.
    form->findChild<QLineEdit *>("tKey")->setText("周平");
    ASSERT_EQ(grid->rowCount(), 1);
    // Confirming the pick hides the picker and admits that member, whose visit shows as in-club.
    form->btnOK4Click();
    EXPECT_TRUE(picker->isHidden());
    EXPECT_EQ(label("hy_name"), "周平");
    EXPECT_EQ(visitGrid()->displayText(0, "zdzt"), "在店");

    // The next swipe of the member records the leaving.
    type("K-11");
    EXPECT_EQ(visitGrid()->rowCount(), 1);
    EXPECT_EQ(visitGrid()->displayText(0, "zdzt"), "离场");
    // The clock was not moved, so the leaving time equals the entry time.
    EXPECT_EQ(visitGrid()->displayText(0, "hs_rq2"), "2026-03-15 10:00:00");
    EXPECT_EQ(count("cy_hysk", second), 1);
}

TEST_F(GateFormTest, SeededSettingsShowNoPaperAndSaveAnEmptyOne)
{
    // The recorder captures the messages shown, so the save confirmation can be read back.
    ui::MessageRecorder messages;
    gate::TF_PrintSet dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "打印设置");
    EXPECT_EQ(dialog.findChild<QComboBox *>("comDyzlx")->currentIndex(), -1);  // "76mm" is not offered
    EXPECT_EQ(dialog.findChild<QLineEdit *>("pp_bt1")->text(), "澄川旗舰店");
    dialog.findChild<QGroupBox *>("RzGroupBox_Bt")->setChecked(true);
    dialog.findChild<QCheckBox *>("chkSycs")->setChecked(true);
    // Padded with spaces; the saved value is expected trimmed.
    dialog.findChild<QLineEdit *>("pp_jz2")->setText("  谢谢  ");
    dialog.findChild<QPushButton *>("btnSave")->click();
    EXPECT_EQ(messages.last(), "保存成功！");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.printOn());
    // The expected row holds an empty paper type, since none was selectable, then -1 for pp_zjdy
    // and pp_sycs, 0 for pp_hykh, and the trimmed closing text.
    EXPECT_EQ(queryRows("select pp_dyzlx,pp_zjdy,pp_sycs,pp_hykh,pp_jz2 from cy_printset"), "|-1|-1|0|谢谢");
}
