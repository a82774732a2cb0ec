#pragma once
#include <QDate>

class QDateEdit;
class QHBoxLayout;
class QToolButton;
class QWidget;

namespace ui {
class PeriodMenu;
}

// The member statistics windows, opened from the console, and the pieces
// their filter panels share.
namespace reports {

void openRenewalStats(QWidget *parent);      // TF_Hyjftj
void openVisitStats(QWidget *parent);        // TF_Hylftj
void openConsumptionStats(QWidget *parent);  // TF_Hyxftj
void openRedemptionStats(QWidget *parent);   // TF_Dhsptj

// A pair of date boxes named fromName/toName with the quick period menu
// beside them: "查询日期：" from "至" to ▼. The menu is returned through menu.
struct DatePair {
    QDateEdit *from = nullptr;
    QDateEdit *to = nullptr;
    ui::PeriodMenu *menu = nullptr;
    void set(const QDate &first, const QDate &last);
    void thisMonth();  // the first day of this month to today
};
DatePair addDatePair(QHBoxLayout *row, const char *fromName, const char *toName, const char *menuName,
                     const QString &caption = QStringLiteral("查询日期："));

}  // namespace reports
