#pragma once
#include "ui/basedialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace services {

// "会员衣柜退柜": return of a rented locker, the deposit refunded and, when the
// rental ran out before today, a late fee of cs_ygje per overdue day
// (editable with the right hyxf 16).
class TF_Hyxf_Ygtg : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hyxf_Ygtg(QWidget *parent = nullptr);
    // Shows the holder's rental of the locker. False (and said) when nobody
    // holds it.
    bool prepare(const QString &lockerSn);
    void btnSaveClick();

protected:
    QPushButton *confirmButton() const override { return btnSave; }

private:
    QString lockerSn_;
    QLabel *yg_sn;
    QLabel *yg_name;
    QLabel *hy_name;
    QLabel *yc_yj;
    QLabel *yc_end;
    QLabel *yc_note;
    QLabel *ygmsg;
    QLabel *znjLabel;
    QLineEdit *tznj;
    QPushButton *btnSave;
    QPushButton *btnExit;
};

}  // namespace services
