#pragma once
#include "desk/pages/memberpage.h"

namespace desk {

// "会员交费管理" (cxTab2): the member's membership payments and their report
// "打印".
class PaymentsPage : public MemberPage {
    Q_OBJECT
public:
    explicit PaymentsPage(QWidget *parent = nullptr);

    // Lists the member's payments; the report's header names the card
    // number and the name. None for an empty hySn.
    void showMember(const QString &hySn, const QString &cardNo, const QString &name);
    void applyRights(const ConsoleRights &rights) override;
    // "打印": the preview of the member's payments.
    void btnPrinClick();

private:
    ui::ListGrid *gridHyjfjl;
    QPushButton *btn_Prin;
    QString cardNo_, name_;
};

}  // namespace desk
