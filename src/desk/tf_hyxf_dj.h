#pragma once
#include "ui/basedialog.h"

class QLabel;
class QPushButton;

namespace desk {

// "会员登记": confirms a check-in. Reads the member (handoverText) and the
// console's notes (handoverMode) when shown; "确定(F5)" sets handoverText to
// "ok".
class TF_Hyxf_Dj : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hyxf_Dj(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    QPushButton *confirmButton() const override { return btnSave; }

private:
    void btnSaveClick();

    QLabel *photo;
    QLabel *lMember;  // card number and name of the member to be checked in
    QLabel *ltxnr;
    QLabel *LMsg;
    QPushButton *btnSave;
    QPushButton *btnExit;
};

}  // namespace desk
