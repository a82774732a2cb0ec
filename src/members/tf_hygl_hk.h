#pragma once
#include "ui/basedialog.h"

class QLabel;
class QLineEdit;

namespace members {

// "会员换卡": a new card number and password for a member, recorded in the
// card change log.
class TF_Hygl_Hk : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Hk(QWidget *parent = nullptr);

    // Shows the member and empties the inputs; false when there is no such member.
    bool prepare(const QString &hySn);

private:
    void save();

    QLabel *lbh;
    QLabel *lname;
    QLabel *lzt;
    QLabel *ldqrq;
    QLineEdit *tbh;
    QLineEdit *toldmm;
    QLineEdit *tmm;
    QLineEdit *tmm1;
    QString hySn_;
};

}  // namespace members
