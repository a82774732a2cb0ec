#pragma once
#include "db/dayrange.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QDateEdit;
class QHBoxLayout;
class QMenu;
class QWidget;

namespace ui {

// The quick periods of a date range, in menu order.
enum class Period {
    Today,               // "今天(&T)"
    Yesterday,           // "昨天(&U)"
    DayBeforeYesterday,  // "前天(&V)"
    LastSevenDays,       // "最近七天(&W)": today minus 7 days to today
    SinceLastMonth,      // "最近一月(&X)": first day of the previous month to today
    ThisMonth,           // "本月(&Y)": first day of this month to today
    PreviousMonth,       // "上月(&Z)": the whole previous month
    AllTime,             // "所有时间(&A)": 2010-01-01 to today
};

struct DateRange {
    QDate from;
    QDate to;
};

DateRange periodRange(Period period, const QDate &today);
QString periodCaption(Period period);

// The menu `PopupMenu_Date` of a date range: the button opens it just below
// itself; each entry sets both dates (QDateEdit, or a QLineEdit taking
// "yyyy-MM-dd") from today's date of the clock and emits periodChosen, on
// which the screen runs its query.
class PeriodMenu : public QObject {
    Q_OBJECT
public:
    PeriodMenu(QWidget *from, QWidget *to, QAbstractButton *button);
    ~PeriodMenu() override;
    // The pair of date boxes the entries fill (a window with tabs points the
    // menu at the tab shown).
    void setTargets(QWidget *from, QWidget *to);
    QMenu *menu() const { return menu_; }
    void choose(Period period);

signals:
    void periodChosen(ui::Period period);

private:
    QPointer<QWidget> from_;
    QPointer<QWidget> to_;
    QMenu *menu_;
};

// A pair of date boxes named fromName/toName with the quick period menu
// beside them, added to a filter row: caption, from "至" to, ▼.
struct DatePair {
    QDateEdit *from = nullptr;
    QDateEdit *to = nullptr;
    PeriodMenu *menu = nullptr;
    void set(const QDate &first, const QDate &last);
    void thisMonth();  // the first day of this month to today
    // The days the two boxes hold, as a period queries take.
    db::DayRange days() const;
};
DatePair addDatePair(QHBoxLayout *row, const char *fromName, const char *toName, const char *menuName,
                     const QString &caption = QStringLiteral("查询日期："));

}  // namespace ui
