#pragma once
#include "ui/basedialog.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ui {
class ListGrid;
}

namespace reports {

class TF_User_Sele;

// "员工信息": the staff list, searched by text and duty, with the staff
// who left shown on request; staff are added, changed and deleted here.
class TF_User : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_User(QWidget *parent = nullptr);
    // Every duty, no text, staff who left hidden, the list read.
    void prepare();
    void search();
    void addClick();
    void modifyClick();
    void deleteClick();
    void printClick();
    ui::ListGrid *grid() const { return grid_; }
    TF_User_Sele *editor();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QPushButton *confirmButton() const override { return nullptr; }

private:
    QLineEdit *tkey;
    QComboBox *comDuty;
    QCheckBox *chkLz;
    ui::ListGrid *grid_;
    QPointer<TF_User_Sele> editor_;
};

}  // namespace reports
