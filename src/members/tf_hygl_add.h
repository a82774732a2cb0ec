#pragma once
#include "members/memberdialog.h"

namespace members {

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

protected:
    void save() override;

private:
    QString createdSn_;
};

}  // namespace members
