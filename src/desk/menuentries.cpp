#include "desk/menuentries.h"

#include "admin/screens.h"
#include "app/core/session.h"
#include "desk/core/consolestate.h"
#include "desk/tf_hyxf_xf.h"
#include "desk/tf_mainform.h"
#include "goods/screens.h"
#include "members/screens.h"
#include "members/tf_yxhy.h"
#include "reports/statsscreens.h"
#include "services/coachingscreens.h"
#include "services/redemptionscreens.h"
#include "services/lockerscreens.h"
#include "reports/reminderscreens.h"
#include "reports/reportscreens.h"
#include "db/sql.h"
#include "ui/action.h"
#include "ui/messages.h"

#include <QCoreApplication>
#include <QProcess>

namespace desk {
namespace {

// "btn_Mjgl": starts the check-in terminal beside this program and never
// waits for it; nothing is reported when it cannot start.
void startGate(QWidget *)
{
    QProcess::startDetached(QCoreApplication::applicationDirPath() + QStringLiteral("/clubgate"), {});
}

// "增加消费(F5)" and "会员退货(F4)": only for an active member. After a
// confirmed sale or return the console is cleared when cs_qcxx is on;
// otherwise it reads the member again.
void openSaleOrReturn(QWidget *parent, bool sale)
{
    const ConsoleState &state = console();
    if (state.curStatus != QLatin1String("0")) {
        ui::showInfo(sale ? QStringLiteral("该会员已经到期或已注销，请续费。不能消费！")
                          : QStringLiteral("该会员已经到期或已注销，请续费。不能退货！"),
                     parent);
        return;
    }
    const bool changed = sale ? openSale(parent, state.curHySn) : openReturn(parent, state.curHySn);
    if (changed && db::switchOn(app::session().params.cs_qcxx))
        if (auto *mainForm = qobject_cast<TF_MainForm *>(parent)) mainForm->btnClearClick();
}

// "增加交费": the same as a click on the member panel's expiry date.
void openRenewal(QWidget *parent)
{
    if (auto *mainForm = qobject_cast<TF_MainForm *>(parent)) mainForm->paymentValueClick(false);
    else members::openPayment(parent, console().curHySn);
}

// Leave and redemption of the member shown. The link "点击这里设置" of the
// membership exchange opens the system parameters under their own right.
void openRedemptionOfMember(QWidget *parent)
{
    services::openRedemption(parent, console().curHySn, [](QWidget *from) {
        if (admin::granted(app::session().currentRole, admin::Right::OtherSettings)) admin::openSystemParameters(from);
        else ui::showInfo(admin::refusalText(admin::Right::OtherSettings), from);
    });
}

void openLeaveOfMember(QWidget *parent) { members::openLeaveAdd(parent, console().curHySn); }

}  // namespace

// One row per button, in the order the buttons stand on their panel, e.g.
//   {Place::Menu5, "会员卡类型", "btn_Menu5_Btn1", admin::Right::CardTypes, members::openCardTypes}
// A button of the member panel or of a page adds `true` after the open
// function when it needs a member shown, and then its key if it has one.
QVector<MenuEntry> menuEntries()
{
    QVector<MenuEntry> entries;
    entries.append({Place::TopBar, QStringLiteral("门禁系统"), QStringLiteral("btn_Mjgl"), std::nullopt,
                    startGate});
    entries.append({Place::MemberPanel, QStringLiteral("添加会员"), QStringLiteral("btnAdd"), admin::Right::AddMember, [](QWidget *parent) { members::openMemberAdd(parent); }});
    entries.append({Place::MemberPanel, QStringLiteral("修改会员"), QStringLiteral("btnModi"), admin::Right::ModifyMember, [](QWidget *parent) { members::openMemberModify(parent, console().curHySn); }, true});
    entries.append({Place::Menu2, QStringLiteral("会员信息管理"), QStringLiteral("btn_Menu2_Btn1"), admin::Right::MemberRecords, members::openMemberList});
    entries.append({Place::Menu2, QStringLiteral("私教管理"), QStringLiteral("btn_Menu2_Btn3"), admin::Right::Coaching, services::openCoaching});
    entries.append({Place::Page1, QStringLiteral("增加消费(F5)"), QStringLiteral("btn_Zjxf"), admin::Right::Sale, [](QWidget *parent) { openSaleOrReturn(parent, true); }, true, Qt::Key_F5});
    entries.append({Place::Page1, QStringLiteral("会员退货(F4)"), QStringLiteral("btn_Hyth"), admin::Right::MemberReturn, [](QWidget *parent) { openSaleOrReturn(parent, false); }, true, Qt::Key_F4});
    entries.append({Place::Page2, QStringLiteral("增加交费"), QStringLiteral("btn_Zjjf"), admin::Right::Payment, openRenewal, true});
    // The coaching page: lessons bought and taken by the member shown.
    entries.append({Place::Page3, QStringLiteral("购买私教"), QStringLiteral("btn_Gmsj"), std::nullopt,
                    [](QWidget *parent) { services::openLessonPurchase(parent, console().curHySn); }, true});
    entries.append({Place::Page3, QStringLiteral("增加消费"), QStringLiteral("btn_AddSj"), std::nullopt,
                    [](QWidget *parent) { services::openLessonUse(parent, console().curHySn); }, true});
    entries.append({Place::Page6, QStringLiteral("增加商品"), QStringLiteral("btn_AddSp"), admin::Right::AddRedemption, openRedemptionOfMember, true});
    entries.append({Place::Page7, QStringLiteral("会员请假"), QStringLiteral("btn_Qj"), std::nullopt,
                    openLeaveOfMember, true});
    entries.append({Place::Menu2, QStringLiteral("会员请假管理"), QStringLiteral("btn_Menu2_Btn5"), admin::Right::Leave, members::openLeaveList});
    entries.append({Place::Menu4, QStringLiteral("商品信息管理"), QStringLiteral("btn_Menu4_Btn1"), admin::Right::Goods, goods::openGoodsCatalogue});
    entries.append({Place::Menu4, QStringLiteral("商品进货"), QStringLiteral("btn_Menu4_Btn2"), admin::Right::GoodsReceipt, goods::openReceipts});
    entries.append({Place::Menu4, QStringLiteral("商品退货"), QStringLiteral("btn_Menu4_Btn3"), admin::Right::GoodsReturn, goods::openSupplierReturns});
    entries.append({Place::Menu5, QStringLiteral("会员卡类型"), QStringLiteral("btn_Menu5_Btn1"), admin::Right::CardTypes, members::openCardTypes});
    // Lockers: the locker list and the locker overview.
    entries.append({Place::Menu5, QStringLiteral("衣柜设置"), QStringLiteral("btn_Menu5_Btn2"), admin::Right::LockerSetup, services::openLockerList});
    entries.append({Place::Menu3, QStringLiteral("衣柜查询管理"), QStringLiteral("btn_Menu3_Btn2"), admin::Right::LockerQuery, services::openLockerOverview});
    entries.append({Place::Menu5, QStringLiteral("操作员设置"), QStringLiteral("btn_Menu5_Btn4"), admin::Right::Operators, admin::openOperators});
    entries.append({Place::Menu5, QStringLiteral("角色管理"), QStringLiteral("btn_Menu5_Btn5"), admin::Right::Roles, admin::openRoles});
    entries.append({Place::Menu5, QStringLiteral("系统设置"), QStringLiteral("btn_Menu5_Btn9"), admin::Right::OtherSettings, admin::openSystemParameters});
    // Skins, backup and restore; the help screen on the top bar.
    entries.append({Place::Menu5, QStringLiteral("更换皮肤"), QStringLiteral("btn_Menu5_Btn6"), admin::Right::Skins, admin::openSkin});
    entries.append({Place::Menu5, QStringLiteral("数据备份"), QStringLiteral("btn_Menu5_Btn7"), admin::Right::Backup, admin::openBackup});
    entries.append({Place::Menu5, QStringLiteral("数据恢复"), QStringLiteral("btn_Menu5_Btn8"), admin::Right::Restore, admin::openRestore});
    entries.append({Place::TopBar, QStringLiteral("帮助"), QStringLiteral("btn_Rjbz"), std::nullopt,
                    admin::openHelp});
    // Reminders and the notepad: the top buttons, the member menu's reminder
    // screen and "增加提醒" of the reminder page.
    entries.append({Place::TopBar, QStringLiteral("便签记录"), QStringLiteral("btn_Bqjl"), std::nullopt,
                    reports::openNotes});
    entries.append({Place::TopBar, QStringLiteral("事件提醒"), QStringLiteral("btn_Xxtx"), std::nullopt,
                    reports::openReminders});
    entries.append({Place::Menu2, QStringLiteral("事件提醒管理"), QStringLiteral("btn_Menu2_Btn2"), admin::Right::Reminders, reports::openReminders});
    entries.append({Place::Page4, QStringLiteral("增加提醒"), QStringLiteral("btn_Addtx"), admin::Right::AddReminder, [](QWidget *parent) { reports::openReminderAdd(parent, console().curHySn); }, true});
    // Prospective members (top bar).
    entries.append({Place::TopBar, QStringLiteral("意向客户"), QStringLiteral("btn_Yxhy"), std::nullopt,
                    members::openProspects});
    // Takings and staff: the business report, the staff performance and the staff list.
    entries.append({Place::Menu3, QStringLiteral("营业报表"), QStringLiteral("btn_Menu3_Btn4"), admin::Right::BusinessReport, reports::openBusinessReport});
    entries.append({Place::Menu3, QStringLiteral("员工业绩管理"), QStringLiteral("btn_Menu3_Btn5"), admin::Right::StaffPerformance, reports::openStaffPerformance});
    entries.append({Place::Menu5, QStringLiteral("员工信息"), QStringLiteral("btn_Menu5_Btn3"), admin::Right::Staff, reports::openStaff});
    // Member statistics and the goods queries.
    entries.append({Place::Menu2, QStringLiteral("会员交费统计"), QStringLiteral("btn_Menu2_Btn4"), admin::Right::PaymentStatistics, reports::openRenewalStats});
    entries.append({Place::Menu2, QStringLiteral("会员来访统计"), QStringLiteral("btn_Menu2_Btn6"), admin::Right::VisitStatistics, reports::openVisitStats});
    entries.append({Place::Menu3, QStringLiteral("会员消费统计"), QStringLiteral("btn_Menu3_Btn1"), admin::Right::ConsumptionStatistics, reports::openConsumptionStats});
    entries.append({Place::Menu3, QStringLiteral("兑换商品统计"), QStringLiteral("btn_Menu3_Btn3"), admin::Right::RedemptionStatistics, reports::openRedemptionStats});
    entries.append({Place::Menu3, QStringLiteral("会员来访统计"), QStringLiteral("btn_Menu3_Btn6"), admin::Right::ReportVisitStatistics, reports::openVisitStats});
    entries.append({Place::Menu4, QStringLiteral("当前库存查询"), QStringLiteral("btn_Menu4_Btn4"), admin::Right::StockQuery, goods::openStockQuery});
    entries.append({Place::Menu4, QStringLiteral("商品采购统计"), QStringLiteral("btn_Menu4_Btn5"), admin::Right::PurchaseQuery, goods::openPurchaseQuery});
    entries.append({Place::Menu4, QStringLiteral("商品消费查询"), QStringLiteral("btn_Menu4_Btn6"), admin::Right::SalesQuery, goods::openSalesQuery});
    return entries;
}

QString refusalMessage(const MenuEntry &entry) { return entry.right ? admin::refusalText(*entry.right) : QString(); }

bool runMenuEntry(const MenuEntry &entry, QWidget *parent)
{
    const bool allowed = ui::runAction(parent, [&entry]() -> QString {
        if (entry.right && !admin::granted(app::session().currentRole, *entry.right))
            return refusalMessage(entry);
        return QString();
    });
    if (!allowed) return false;
    if (entry.open) entry.open(parent);
    return true;
}

}  // namespace desk
