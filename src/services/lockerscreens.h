#pragma once
#include <QMap>
#include <QString>

class QWidget;

// The locker screens the main window and the member dialogs open. Each
// screen is created on first use and kept for the rest of the run. Rights are
// tested by the caller.
namespace services {

// "衣柜设置": the locker list.
void openLockerList(QWidget *parent);
// "衣柜查询管理": the locker overview with the rental records and payments.
void openLockerOverview(QWidget *parent);

// "出租衣柜" of the locker: "ok" after a rental, "ok2" when the member gave
// up another locker in the same step, empty when nothing was saved.
QString openLockerRent(QWidget *parent, const QString &lockerSn);
// "会员衣柜退柜" of the locker: true after the return.
bool openLockerReturn(QWidget *parent, const QString &lockerSn);
// "衣柜续费" of the member's locker: true after the renewal.
bool openLockerRenewal(QWidget *parent, const QString &hySn);
// "选择衣柜" for the member shown on the console (temporary or long-term):
// the locker rented, or empty.
QString chooseLockerForMember(QWidget *parent, const QString &hySn);
// Lets the new member dialog choose and stage a locker through "选择衣柜".
void installMemberLockerChoice();

// A locker receipt (template ygxp, ygxp_ls or ygxp_xf) in the print preview.
void showLockerReceipt(QWidget *parent, const QString &templateName, const QMap<QString, QString> &vars);

}  // namespace services
