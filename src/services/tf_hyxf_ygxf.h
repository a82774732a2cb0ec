#pragma once
#include "ui/basedialog.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class ListGrid;
}

namespace services {

// "衣柜续费": moves the end of the member's locker rental, taking the renewal
// amount and, when the rental ran out before today, a late fee.
class TF_hyxf_Ygxf : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_hyxf_Ygxf(QWidget *parent = nullptr);
    // Shows the member's rental with the end three months later. False (and
    // said) when the member holds no locker.
    bool prepare(const QString &hySn);
    void btnOKClick();
    // The new end date after a renewal.
    QString newEnd() const;
    ui::ListGrid *history() const { return cxGrid; }

private:
    QString hySn_;
    QLabel *yg_sn;
    QLabel *yg_name;
    QLabel *hy_name;
    QLabel *yc_end;
    QLabel *yc_yj;
    QDateEdit *tdate1;
    QLineEdit *yc_zj;
    QLabel *znjLabel;
    QLineEdit *tznj;
    QLabel *ygmsg;
    QLineEdit *yc_note;
    ui::ListGrid *cxGrid;
    QCheckBox *chkPrin;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};

}  // namespace services
