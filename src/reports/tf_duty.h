#pragma once
#include "ui/basedialog.h"

class QLineEdit;
class QWidget;

namespace ui {
class ListGrid;
}

namespace reports {

// "职务管理": the duties; "确定" hands the chosen duty's code back.
class TF_Duty : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Duty(QWidget *parent = nullptr);
    void refresh();
    void showAddPanel();
    void addDutyClick();
    void deleteClick();
    void chooseClick();
    // The duty chosen with "确定", empty when the list closed without one.
    QString chosen() const { return chosen_; }
    ui::ListGrid *grid() const { return grid_; }

protected:
    void showEvent(QShowEvent *event) override;
    QPushButton *confirmButton() const override;

private:
    ui::ListGrid *grid_;
    QWidget *panel_;
    QLineEdit *tname;
    QPushButton *btnAddOk;
    QString chosen_;
};

}  // namespace reports
