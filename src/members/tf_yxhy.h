#pragma once
#include "ui/basedialog.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace ui {
class ListGrid;
class PeriodMenu;
}  // namespace ui

namespace members {

// "意向客户": the prospective members, filtered by the moment they were added.
class TF_Yxhy : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Yxhy(QWidget *parent = nullptr);

    // Rights, this month up to today, no name, and the search.
    void activate();
    void btnSearch1Click();
    void addClick();
    void modifyClick();
    void deleteClick();
    void exportClick();
    void printClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ui::ListGrid *grid;
    QDateEdit *tdate11;
    QDateEdit *tdate12;
    ui::PeriodMenu *periodMenu;
    QLineEdit *tName1;
    QPushButton *btn_Add;
    QPushButton *btn_Modi;
    QPushButton *btn_Dele;
    QPushButton *btn_Export;
    QPushButton *btn_Prin;
};

// "意向信息设置": one prospect, new or stored.
class TF_Yxhy_Sele : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Yxhy_Sele(QWidget *parent = nullptr);

    // id 0: a new prospect; otherwise the stored one with its fields.
    void prepare(qint64 id, const QStringList &fields = {});
    void btnOKClick();

private:
    QLineEdit *tname;
    QLineEdit *ttele;
    QLineEdit *taddress;
    QLineEdit *tnote;
    QComboBox *comHjgw;
    qint64 id_ = 0;
};

// Opens the prospect list (the console's top button).
void openProspects(QWidget *parent);

}  // namespace members
