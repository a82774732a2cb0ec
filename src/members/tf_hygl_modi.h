#pragma once
#include "members/memberdialog.h"

namespace members {

// "修改会员信息": the personal data of a member. Card number, type, price and
// dates are shown only; visits and days can be changed while the card has
// neither opening nor expiry date.
class TF_Hygl_Modi : public MemberDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Modi(QWidget *parent = nullptr);

    // Loads the member into the controls; false when there is no such member.
    bool prepare(const QString &hySn);

protected:
    void save() override;
    QString photoBase() const override { return hySn_; }

private:
    QString hySn_;
    bool countsEditable_ = false;
    int visitsShown_ = 0;
    int daysShown_ = 0;
};

}  // namespace members
