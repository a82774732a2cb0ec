#pragma once
#include "desk/pages/memberpage.h"

#include <QPointer>

namespace desk {

struct ConsoleState;
class TF_Hyxf_Dj;

// "会员消费记录" (cxTab1): the member's latest visits beside the goods and
// services bought, and the check-in "健身登记(F8)" of the member shown.
class VisitsPage : public MemberPage {
    Q_OBJECT
public:
    // The check-in acts on the console's member, state.
    explicit VisitsPage(ConsoleState &state, QWidget *parent = nullptr);

    // Lists the member's visits and purchases; none for an empty hySn.
    void showMember(const QString &hySn);
    void applyRights(const ConsoleRights &rights) override;
    // "健身登记(F8)": the check-in tests, the confirmation, the visit.
    void btnJsdjClick();

private:
    void showLists();  // throws db::DbError

    ConsoleState &state_;
    ui::ListGrid *gridHysk;
    ui::ListGrid *gridHyxf;
    QPushButton *btn_Jsdj;
    QPointer<TF_Hyxf_Dj> checkinDialog;
};

}  // namespace desk
