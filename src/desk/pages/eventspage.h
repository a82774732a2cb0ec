#pragma once
#include "desk/pages/memberpage.h"

class QComboBox;
class QDateEdit;
class QToolButton;

namespace ui {
class PeriodMenu;
}

namespace desk {

// "会员事件记录" (cxTab5): the member's locker rentals and returns and member
// events, filtered by period and event type, and "删除".
class EventsPage : public MemberPage {
    Q_OBJECT
public:
    explicit EventsPage(QWidget *parent = nullptr);

    // With a member: the period from the first day of this month to today,
    // every event type, and the search. Without: the list emptied.
    void showMember(const QString &hySn);
    // "查询" (also the period presets): the member's events under the filter.
    void searchEvents();
    // "删除": the selected member event, after the question; locker rows
    // are refused.
    void btnDele2Click();

private:
    ui::ListGrid *gridHysj;
    QDateEdit *tdate1;
    QDateEdit *tdate2;
    QToolButton *btnMenu;
    ui::PeriodMenu *periodMenu;
    QComboBox *comSjlx;
    QPushButton *btnSearch1;
    QPushButton *btn_Dele2;
};

}  // namespace desk
