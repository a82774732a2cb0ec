#pragma once
#include "desk/pages/memberpage.h"

namespace desk {

// "会员提醒记录" (cxTab4): the member's reminders, and "删除提醒".
class RemindersPage : public MemberPage {
    Q_OBJECT
public:
    explicit RemindersPage(QWidget *parent = nullptr);

    // Lists the member's reminders; none for an empty hySn.
    void showMember(const QString &hySn);
    void applyRights(const ConsoleRights &rights) override;
    // "删除提醒": the selected reminder, after the question.
    void btnDeleTxClick();
    // "修改提醒" (and a double click): the selected reminder.
    void btnModiTxClick();

private:
    ui::ListGrid *gridTx;
    QPushButton *btn_DeleTx;
    QPushButton *btn_ModiTx;
};

}  // namespace desk
