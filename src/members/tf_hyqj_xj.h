#pragma once
#include "ui/basedialog.h"

class QDateEdit;
class QLabel;

namespace members {

// "会员销假": ends a leave early on the chosen day, which becomes its last day.
class TF_Hyqj_Xj : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hyqj_Xj(QWidget *parent = nullptr);

    // Shows the leave and its member, the day today; false when the leave
    // no longer exists.
    bool prepare(qint64 leaveId);
    // "保存(F5)": ends the leave and closes; a refusal keeps the dialog open.
    void save();

private:
    QLabel *hy_bh, *hy_name, *hk_name, *hy_kkrq, *hy_dqrq, *hy_status;
    QLabel *hq_begin, *hq_end;
    QDateEdit *txj;
    qint64 id_ = 0;
};

}  // namespace members
