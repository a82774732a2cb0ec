#pragma once
#include "db/sql.h"
#include "ui/basedialog.h"

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace ui {
class ListGrid;
}

namespace reports {

// "事件提醒管理": every kind of reminder, and the members' own reminders.
class TF_Sjtx : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Sjtx(QWidget *parent = nullptr);

    // As on opening: the first tab, "会员到期提醒", the card types, the query.
    void prepare();
    // "查询(F2)" of the first tab: the reminders of the chosen kind.
    void queryReminders();
    // "查询(F2)" of the second tab: the members by key and card type.
    void searchMembers();
    // "高级查询": the members by the advanced query's criteria.
    void advancedSearch();
    void addReminder();
    void modifyReminder();
    void deleteReminder();
    // Lists the reminders of the current member.
    void showMemberReminders();

    QTabWidget *tabs() const { return cxPage; }
    ui::ListGrid *reminderGrid() const { return gridTx; }
    ui::ListGrid *memberGrid() const { return gridHy; }
    ui::ListGrid *memberReminderGrid() const { return gridHyTx; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void runMembers(const db::Statement &statement);
    QString currentSn();

    QTabWidget *cxPage;
    QComboBox *comTxlx;
    ui::ListGrid *gridTx;
    QLineEdit *tName2;
    QComboBox *comHylx;
    ui::ListGrid *gridHy;
    ui::ListGrid *gridHyTx;
};

}  // namespace reports
