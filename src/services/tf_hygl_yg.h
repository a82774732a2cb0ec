#pragma once
#include "services/core/lockers.h"
#include "ui/basedialog.h"

#include <QList>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace services {

// "选择衣柜": a free locker chosen and rented for a member. From the console
// (the member shown) it rents for the day (opening tab) or long-term; from
// the new member dialog it stages a long-term rental that the member takes
// over when saved.
class TF_Hygl_Yg : public ui::BaseDialog {
    Q_OBJECT
public:
    enum class Mode { Desk, NewMember };

    explicit TF_Hygl_Yg(QWidget *parent = nullptr);
    // Resets the dialog and lists the free lockers. The texts of a new member
    // go on its receipt. False when the lockers cannot be read.
    bool prepare(Mode mode, const QString &hySn, const QString &cardNo = QString(), const QString &name = QString(),
                 const QString &typeName = QString());
    void btnSaveClick();
    // The locker rented or staged by the last save.
    QString chosenLocker() const { return chosen_; }
    // True when the last save was a long-term rental.
    bool longTerm() const { return longTerm_; }

protected:
    QPushButton *confirmButton() const override { return btnSave; }

private:
    void loadLockers();
    void showLockers();
    void takeLocker();
    void updateTotal();

    Mode mode_ = Mode::Desk;
    QString hySn_, cardNo_, name_, typeName_, hkExpiry_;
    QString chosen_;
    bool longTerm_ = false;
    QList<LockerRow> lockers_;
    QList<LockerRow> shown_;

    QLineEdit *tKey;
    QTableWidget *cxGrid;
    QCheckBox *chkAll;
    QTabWidget *cxPage;
    QWidget *cxTab1;
    QWidget *cxTab2;
    QLineEdit *yg_snls;
    QLineEdit *yg_namels;
    QLineEdit *yc_yjls;
    QLineEdit *yc_notels;
    QLineEdit *yg_sn;
    QLineEdit *yg_name;
    QLineEdit *yc_yj;
    QLineEdit *yc_zj;
    QLineEdit *tJe;
    QDateEdit *yc_begin;
    QDateEdit *yc_end;
    QLineEdit *yc_note;
    QCheckBox *chkPrin;
    QPushButton *btnSave;
    QPushButton *btnExit;
};

}  // namespace services
