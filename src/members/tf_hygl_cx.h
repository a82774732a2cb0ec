#pragma once
#include "members/core/advancedquery.h"
#include "ui/basedialog.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace members {

// "高级查询": criteria on member columns, each used while its box is
// ticked. It runs no query: the window that opened it lists the members
// that meet the criteria when it is confirmed.
class TF_Hygl_Cx : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Cx(QWidget *parent = nullptr);

    // Starts from no criteria: every box unticked, the lists refilled, the
    // dates today, the numbers 0; the comparisons keep their last choice.
    void reset();
    // The criteria as the controls hold them.
    AdvancedCriteria criteria() const;

    // "确定(F5)": closes with the criteria unless a ticked number box holds
    // no number (refused, the box focused).
    void btnSaveClick();

private:
    QCheckBox *tick(const char *name, const QString &caption, QList<QWidget *> inputs);

    QCheckBox *chkBh, *chkName, *chkJm, *chkMobile, *chkTele, *chkYg, *chkNote, *chkJsxq, *chkHylx, *chkSex,
        *chkZt, *chkJl, *chkHjgw, *chkJrrq, *chkKkrq, *chkDqrq, *chkSr, *chkXfcs, *chkZje, *chkJf, *chkGmsj;
    QLineEdit *hy_bh, *hy_name, *hy_jm, *hy_mobile, *hy_tele, *yg_sn, *hy_note;
    QComboBox *comJsxq, *comHylx, *comSex, *ComZt, *comJl, *comHjgw;
    QDateEdit *hy_jrrq1, *hy_jrrq2, *hy_kkrq1, *hy_kkrq2, *hy_dqrq1, *hy_dqrq2;
    QLineEdit *tYue1, *tRi1, *tYue2, *tRi2;
    QComboBox *comXfcs, *comZje, *comJf;
    QLineEdit *hy_xfcs, *hy_zje, *hy_jf;
    QList<QCheckBox *> ticks;
};

// Opens the advanced query; true with the criteria when it was confirmed.
bool askAdvancedCriteria(QWidget *parent, AdvancedCriteria &criteria);

}  // namespace members
