#pragma once
#include "desk/pages/memberpage.h"

namespace desk {

// "会员请假管理" (cxTab7): the member's leave periods, "会员销假" of one that
// has not ended and "删除请假" of one that has not begun (the expiry moved
// back).
class LeavePage : public MemberPage {
    Q_OBJECT
public:
    explicit LeavePage(QWidget *parent = nullptr);

    // Lists the member's leave; none for an empty hySn.
    void showMember(const QString &hySn);
    // "删除请假": the selected leave, after the question.
    void btnDeleQjClick();
    // "会员销假": the selected leave ends early.
    void btnXjClick();

private:
    ui::ListGrid *gridHyqj;
    QPushButton *btn_Xj;
    QPushButton *btn_DeleQj;
};

}  // namespace desk
