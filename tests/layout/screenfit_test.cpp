/*
 * Opens each program's windows on a simulated 1024 × 768 offscreen screen and checks that they
 * fit. misfits() compares the window frame with the screen's available area. It also checks each
 * visible button owned by that window against the window's own rectangle, and returns one text per
 * fault. Main windows are built without a parent. Dialogs are built with the desk main window as
 * parent and, when shorter than the screen, must be centred over it within 40 pixels. main()
 * writes the offscreen screen's configuration to a temporary file and selects that platform before
 * the QApplication exists.
 */
#include "desk/deskfixture.h"

#include "admin/tf_about.h"
#include "admin/tf_admin.h"
#include "admin/tf_admin_sele.h"
#include "admin/tf_backup.h"
#include "admin/tf_pwdmodi.h"
#include "admin/tf_rjbz.h"
#include "admin/tf_role.h"
#include "admin/tf_role_sele.h"
#include "admin/tf_skin.h"
#include "admin/tf_xtcs.h"
#include "admin/tf_xtsd.h"
#include "app/tf_login.h"
#include "desk/tf_hyxf_dj.h"
#include "desk/tf_hyxf_fk.h"
#include "desk/tf_hyxf_fk2.h"
#include "desk/tf_hyxf_jl.h"
#include "desk/tf_hyxf_modi.h"
#include "desk/tf_hyxf_pic.h"
#include "desk/tf_hyxf_xf.h"
#include "desk/tf_mainform.h"
#include "gate/tf_mainform.h"
#include "gate/tf_printset.h"
#include "goods/tf_cgjh.h"
#include "goods/tf_cgjh_sele.h"
#include "goods/tf_cgth.h"
#include "goods/tf_cgth_sele.h"
#include "goods/tf_dwgl.h"
#include "goods/tf_kccx.h"
#include "goods/tf_spcgcx.h"
#include "goods/tf_spxfcx.h"
#include "goods/tf_spxxgl.h"
#include "goods/tf_spxxgl_sele.h"
#include "members/tf_hygl.h"
#include "members/tf_hygl_add.h"
#include "members/tf_hygl_cx.h"
#include "members/tf_hygl_hk.h"
#include "members/tf_hygl_import.h"
#include "members/tf_hygl_jf.h"
#include "members/tf_hygl_jfsele.h"
#include "members/tf_hygl_modi.h"
#include "members/tf_hygl_pic.h"
#include "members/tf_hygl_prin.h"
#include "members/tf_hyklx.h"
#include "members/tf_hyklx_sele.h"
#include "members/tf_hyqj.h"
#include "members/tf_hyqj_add.h"
#include "members/tf_hyqj_xj.h"
#include "members/tf_hysj_lx.h"
#include "members/tf_hysj_sele.h"
#include "members/tf_yxhy.h"
#include "reports/tf_bqjl.h"
#include "reports/tf_dhsptj.h"
#include "reports/tf_duty.h"
#include "reports/tf_hyjftj.h"
#include "reports/tf_hylftj.h"
#include "reports/tf_hyxftj.h"
#include "reports/tf_jbtj.h"
#include "reports/tf_sjtx.h"
#include "reports/tf_sjtx_add.h"
#include "reports/tf_sjtxday.h"
#include "reports/tf_user.h"
#include "reports/tf_user_sele.h"
#include "reports/tf_ygyjgl.h"
#include "reports/tf_yybb.h"
#include "services/tf_dhsp.h"
#include "services/tf_dhsp_hj.h"
#include "services/tf_dhsp_sp.h"
#include "services/tf_hygl_yg.h"
#include "services/tf_hyxf_ygtg.h"
#include "services/tf_hyxf_ygxf.h"
#include "services/tf_sjgl.h"
#include "services/tf_sjgl_buy.h"
#include "services/tf_sjgl_change.h"
#include "services/tf_sjgl_xf.h"
#include "services/tf_sjxm.h"
#include "services/tf_yggl.h"
#include "services/tf_yggl_cz.h"
#include "services/tf_ygxx.h"
#include "services/tf_ygxx_add.h"
#include "services/tf_ygxx_modi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Every window of both programs on a screen of 1024 by 768: each fits the
// screen, every button it shows lies inside it, and a dialog stands over
// the window that opened it.
namespace {

// A name for failure messages and a factory that builds the window under the given parent.
struct Screen {
    const char *name;
    std::function<QWidget *(QWidget *parent)> make;
};

// Turns the type into its name string and builds a factory that passes the parent on.
#define SCREEN(type) Screen{#type, [](QWidget *parent) -> QWidget * { return new type(parent); }}

// What of the window lies off the screen, or which of its buttons stand
// outside it; empty when everything fits.
QStringList misfits(QWidget *window)
{
    QStringList faults;
    // The available geometry, not the full screen, is what the frame must lie within.
    const QRect screen = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (!screen.contains(frame))
        faults << QStringLiteral("window %1,%2 %3x%4 off the screen")
                      .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    // The window's own rectangle starts at 0,0, so each button is mapped into window coordinates
    // before the comparison.
    const QRect inside(QPoint(0, 0), window->size());
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        // Skips hidden buttons and buttons that belong to a different top-level window.
        if (!button->isVisible() || button->window() != window) continue;
        const QRect at(button->mapTo(window, QPoint(0, 0)), button->size());
        if (!inside.contains(at))
            faults << QStringLiteral("button %1 \"%2\" at %3,%4")
                          .arg(button->objectName(), button->text()).arg(at.x()).arg(at.y());
    }
    return faults;
}

class ScreenFitTest : public DeskTest {};

TEST_F(ScreenFitTest, TheScreenIsSmall)
{
    // Confirms that main()'s screen configuration took effect; otherwise every fit check below is
    // measured against another size.
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768));
}

TEST_F(ScreenFitTest, TheMainWindowsFit)
{
    const Screen mains[] = {
        Screen{"clubdesk", [](QWidget *) -> QWidget * { return new desk::TF_MainForm; }},
        Screen{"clubgate", [](QWidget *) -> QWidget * { return new gate::TF_MainForm; }},
    };
    for (const Screen &s : mains) {
        // The unique_ptr deletes each window before the next one is built.
        std::unique_ptr<QWidget> window(s.make(nullptr));
        window->show();
        // Lets show and layout take effect before any geometry is read.
        QApplication::processEvents();
        EXPECT_EQ(misfits(window.get()), QStringList()) << s.name;
    }
}

TEST_F(ScreenFitTest, EveryDialogFitsAndStandsOverItsWindow)
{
    addMember();
    desk::TF_MainForm main;
    main.show();
    QApplication::processEvents();
    const Screen screens[] = {
        SCREEN(admin::TF_About),
        SCREEN(admin::TF_Admin),
        SCREEN(admin::TF_Admin_Sele),
        SCREEN(admin::TF_Backup),
        SCREEN(admin::TF_PwdModi),
        SCREEN(admin::TF_Rjbz),
        SCREEN(admin::TF_Role),
        SCREEN(admin::TF_Role_Sele),
        SCREEN(admin::TF_Skin),
        SCREEN(admin::TF_Xtcs),
        SCREEN(admin::TF_Xtsd),
        SCREEN(app::TF_Login),
        SCREEN(desk::TF_Hyxf_Dj),
        SCREEN(desk::TF_Hyxf_Fk),
        SCREEN(desk::TF_Hyxf_Fk2),
        SCREEN(desk::TF_Hyxf_Jl),
        SCREEN(desk::TF_Hyxf_Modi),
        SCREEN(desk::TF_Hyxf_Pic),
        SCREEN(desk::TF_Hyxf_Xf),
        SCREEN(gate::TF_PrintSet),
        SCREEN(goods::TF_Cgjh),
        SCREEN(goods::TF_Cgjh_Sele),
        SCREEN(goods::TF_Cgth),
        SCREEN(goods::TF_Cgth_Sele),
        SCREEN(goods::TF_Dwgl),
        SCREEN(goods::TF_Kccx),
        SCREEN(goods::TF_Spcgcx),
        SCREEN(goods::TF_Spxfcx),
        SCREEN(goods::TF_Spxxgl),
        SCREEN(goods::TF_Spxxgl_Sele),
        SCREEN(members::TF_Hygl),
        SCREEN(members::TF_Hygl_Add),
        SCREEN(members::TF_Hygl_Cx),
        SCREEN(members::TF_Hygl_Hk),
        SCREEN(members::TF_Hygl_Import),
        SCREEN(members::TF_Hygl_Jf),
        SCREEN(members::TF_Hygl_JfSele),
        SCREEN(members::TF_Hygl_Modi),
        SCREEN(members::TF_Hygl_Pic),
        SCREEN(members::TF_Hygl_Prin),
        SCREEN(members::TF_Hyklx),
        SCREEN(members::TF_Hyklx_Sele),
        SCREEN(members::TF_Hyqj),
        SCREEN(members::TF_Hyqj_Add),
        SCREEN(members::TF_Hyqj_Xj),
        SCREEN(members::TF_Hysj_Lx),
        SCREEN(members::TF_Hysj_Sele),
        SCREEN(members::TF_Yxhy),
        SCREEN(members::TF_Yxhy_Sele),
        SCREEN(reports::TF_Bqjl),
        SCREEN(reports::TF_Dhsptj),
        SCREEN(reports::TF_Duty),
        SCREEN(reports::TF_Hyjftj),
        SCREEN(reports::TF_Hylftj),
        SCREEN(reports::TF_Hyxftj),
        SCREEN(reports::TF_Jbtj),
        SCREEN(reports::TF_Sjtx),
        SCREEN(reports::TF_SjtxDay),
        SCREEN(reports::TF_Sjtx_Add),
        SCREEN(reports::TF_Sjtx_Modi),
        SCREEN(reports::TF_User),
        SCREEN(reports::TF_User_Sele),
        SCREEN(reports::TF_Ygyjgl),
        SCREEN(reports::TF_Yybb),
        SCREEN(services::TF_Dhsp),
        SCREEN(services::TF_Dhsp_Hj),
        SCREEN(services::TF_Dhsp_Sp),
        SCREEN(services::TF_Hygl_Yg),
        SCREEN(services::TF_Hyxf_Ygtg),
        SCREEN(services::TF_Sjgl),
        SCREEN(services::TF_Sjgl_Buy),
        SCREEN(services::TF_Sjgl_Change),
        SCREEN(services::TF_Sjgl_Xf),
        SCREEN(services::TF_Sjxm),
        SCREEN(services::TF_Yggl),
        SCREEN(services::TF_Yggl_Cz),
        SCREEN(services::TF_Ygxx),
        SCREEN(services::TF_Ygxx_Add),
        SCREEN(services::TF_Ygxx_Modi),
        SCREEN(services::TF_hyxf_Ygxf),
    };
    for (const Screen &s : screens) {
        // Built as a child of the desk main window, so a dialog can be placed over it.
        std::unique_ptr<QWidget> window(s.make(&main));
        window->show();
        QApplication::processEvents();
        EXPECT_EQ(misfits(window.get()), QStringList()) << s.name;
        const QPoint offCentre = window->frameGeometry().center() - main.frameGeometry().center();
        // A window as tall as the available area is not expected to sit centred, so only shorter
        // ones are held to the 40-pixel limit.
        if (window->frameGeometry().height() < window->screen()->availableGeometry().height()) {
            EXPECT_LE(offCentre.manhattanLength(), 40) << s.name;  // a window manager's frame aside
        }
        // Hidden before the unique_ptr deletes it at the end of the iteration.
        window->hide();
    }
}

}  // namespace

// The tests' screen is 1024 by 768 pixels.
int main(int argc, char **argv)
{
    // The temporary directory lives until main returns, so the file is still there when
    // QApplication reads it.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    // If the file cannot be written, the platform starts with another screen and TheScreenIsSmall
    // fails.
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024, "height": 768,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    // Must be set before QApplication is constructed, because the platform plugin is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
