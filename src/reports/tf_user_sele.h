#pragma once
#include "reports/core/staff.h"
#include "ui/basedialog.h"

#include <QPointer>

class QComboBox;
class QLineEdit;

namespace reports {

class TF_Duty;

// "员工信息设置": adds a staff member or changes one.
class TF_User_Sele : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_User_Sele(QWidget *parent = nullptr);
    // "add" with empty boxes, the first duty and "正常"; "modi" with the
    // staff member's stored values (code uSn).
    void startAdd();
    void startModify(const QString &uSn, const StaffEntry &entry);
    void btnOKClick();
    void btnDutyAddClick();

private:
    void fillDuties(const QString &select);

    QString mode_;
    QString uSn_;
    QLineEdit *tname;
    QComboBox *comDuty;
    QComboBox *comZt;
    QLineEdit *ttele;
    QLineEdit *taddress;
    QLineEdit *tnote;
    QPointer<TF_Duty> duties_;
};

}  // namespace reports
