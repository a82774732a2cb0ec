#pragma once
#include "desk/pages/memberpage.h"

namespace desk {

// "兑换商品记录" (cxTab6): the goods and membership days the member took for
// points, and "删除商品" (the points, the stock and the days given back).
class RedemptionsPage : public MemberPage {
    Q_OBJECT
public:
    explicit RedemptionsPage(QWidget *parent = nullptr);

    // Lists the member's redemptions; none for an empty hySn.
    void showMember(const QString &hySn);
    void applyRights(const ConsoleRights &rights) override;
    // "删除商品": the selected redemption, after the question.
    void btnDeleSpClick();

private:
    ui::ListGrid *gridDhsp;
    QPushButton *btn_DeleSp;
};

}  // namespace desk
