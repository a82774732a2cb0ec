#pragma once
#include "services/core/coaching.h"
#include "ui/basedialog.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;

namespace ui {
class ListGrid;
class PeriodMenu;
}  // namespace ui

namespace services {

class TF_Sjgl_Buy;
class TF_Sjgl_Change;
class TF_Sjgl_Xf;
class TF_Sjxm;

// "私教管理": lessons remaining per member, coach and item; purchases and
// lessons taken in a period; members by their coaching. The entry to the
// purchase, change, lesson and item dialogs.
class TF_Sjgl : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Sjgl(QWidget *parent = nullptr);

    // Opening: the first tab with its filters reset and searched.
    void prepare();

    // Searches of the four tabs; F2 runs the active tab's.
    void search1();
    void search2();
    void search3();
    void search4();

    void btnGmsjClick();   // "购买私教"
    void btnXmClick();     // "项目管理"
    void btnSjbgClick();   // "私教变更" for the current summary row
    void btnDele2Click();  // "删除" on the summary: goes to the purchases tab
    void btnDeleClick();   // "删除" of a purchase
    void btnXfClick();     // "增加消费"
    void print1();
    void print2();
    void print3();
    void print4();

    QTabWidget *pages() const { return cxPage; }
    ui::ListGrid *summary() const { return cxGrid11; }
    ui::ListGrid *summaryDetail() const { return cxGrid12; }
    ui::ListGrid *purchaseList() const { return cxGrid2; }
    ui::ListGrid *lessonList() const { return cxGrid3; }
    ui::ListGrid *memberList() const { return cxGrid41; }
    ui::ListGrid *memberPurchases() const { return cxGrid42; }
    QComboBox *coachFilter1() const { return comJl; }
    QComboBox *itemFilter1() const { return comXm; }
    QLineEdit *memberText1() const { return tName; }
    QDateEdit *from2() const { return tdate21; }
    QDateEdit *to2() const { return tdate22; }
    QComboBox *memberKind() const { return comNr; }
    QMenu *summaryMenu() const { return menu1; }
    TF_Sjgl_Buy *buyDialog();
    TF_Sjgl_Change *changeDialog();
    TF_Sjgl_Xf *lessonDialog();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QPushButton *confirmButton() const override { return nullptr; }

private:
    void tabChanged(int index);
    void fillFilters(QComboBox *coach, QComboBox *item);
    void summaryRowChanged();
    void memberRowChanged();
    OverviewFilter filterOf(QComboBox *coach, QComboBox *item, QLineEdit *text) const;

    QTabWidget *cxPage;
    // tab 1
    QLineEdit *tName;
    QComboBox *comJl, *comXm;
    ui::ListGrid *cxGrid11, *cxGrid12;
    QMenu *menu1;
    // tab 2
    QDateEdit *tdate21, *tdate22;
    QLineEdit *tName2;
    QComboBox *comJl2, *comXm2;
    ui::ListGrid *cxGrid2;
    ui::PeriodMenu *period2;
    // tab 3
    QDateEdit *tdate31, *tdate32;
    QLineEdit *tName3;
    QComboBox *comJl3, *comXm3;
    ui::ListGrid *cxGrid3;
    ui::PeriodMenu *period3;
    // tab 4
    QComboBox *comNr;
    QLineEdit *tName4;
    QLabel *LMsg;
    ui::ListGrid *cxGrid41, *cxGrid42;

    TF_Sjgl_Buy *buy_ = nullptr;
    TF_Sjgl_Change *change_ = nullptr;
    TF_Sjgl_Xf *lessons_ = nullptr;
    TF_Sjxm *items_ = nullptr;
    bool loading_ = false;
};

}  // namespace services
