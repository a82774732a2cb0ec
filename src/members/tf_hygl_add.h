#pragma once
#include "members/memberdialog.h"

#include <functional>

namespace members {

// What the locker choice of a new member prints on its receipt.
struct NewMemberText {
    QString cardNo, name, typeName;
};

// "增加会员信息": a new member with card type, dates, the card opened or not,
// and the payment for the card.
class TF_Hygl_Add : public MemberDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Add(QWidget *parent = nullptr);

    // Refills the lists and resets every control for the next member.
    void prepare();
    // hy_sn of the member created by the last save.
    QString createdSn() const { return createdSn_; }

    // "选择衣柜" for the member being added: stages the rental and returns the
    // locker number, or empty. The locker screens install it; without it the
    // locker button does nothing.
    using LockerChoice = std::function<QString(QWidget *parent, const NewMemberText &member)>;
    static LockerChoice &lockerChoice();
    // The locker button: the choice, its number shown in yg_sn.
    void btnYgClick();

protected:
    void save() override;
    QString photoBase() const override;

private:
    QString createdSn_;
};

}  // namespace members
