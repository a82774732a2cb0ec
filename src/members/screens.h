#pragma once
#include <QString>

class QWidget;

// The member screens as the console opens them. Each screen is created on
// first use and kept for the rest of the run; the caller tests the
// operator's right before opening.
namespace members {

// "会员卡类型": the card type list.
void openCardTypes(QWidget *parent);
// The member list.
void openMemberList(QWidget *parent);
// "增加会员信息"; true when a member was created.
bool openMemberAdd(QWidget *parent);
// "修改会员信息" for the member; true when saved.
bool openMemberModify(QWidget *parent, const QString &hySn);
// "会员换卡" for the member; true when the card was changed.
bool openCardChange(QWidget *parent, const QString &hySn);

// "会员交费" for the member, on the renewal page or, with storedValue, on
// the top-up page; true when a payment was saved.
bool openPayment(QWidget *parent, const QString &hySn, bool storedValue = false);

// "会员请假管理": the leave list.
void openLeaveList(QWidget *parent);
// "会员请假": a leave of the member (the console), or of a member chosen in
// the dialog when hySn is empty (the leave list); true when one was recorded.
bool openLeaveAdd(QWidget *parent, const QString &hySn);
// "会员销假": ends the leave early; true when it was ended.
bool openLeaveEnd(QWidget *parent, qint64 leaveId);

}  // namespace members
