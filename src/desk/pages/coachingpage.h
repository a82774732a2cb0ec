#pragma once
#include "desk/pages/memberpage.h"

namespace desk {

// "私教综合管理" (cxTab3): the member's coaching lessons left per coach, item
// and bought/free, beside the lessons taken. Its buttons are screens of the
// menu table.
class CoachingPage : public MemberPage {
    Q_OBJECT
public:
    explicit CoachingPage(QWidget *parent = nullptr);

    // Lists the member's lessons; none for an empty hySn.
    void showMember(const QString &hySn);

private:
    ui::ListGrid *gridSjjl;
    ui::ListGrid *gridSjxf;
};

}  // namespace desk
