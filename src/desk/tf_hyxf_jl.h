#pragma once
#include "ui/basedialog.h"

class QCheckBox;
class QPushButton;

namespace ui {
class ListGrid;
}

namespace desk {

// "选择教练": the club's coaches and private coaches. "确定(F5)" hands the
// chosen name back in handoverText; the caller reads chkXz.
class TF_Hyxf_Jl : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hyxf_Jl(QWidget *parent = nullptr);
    bool rememberCoach() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void btnOKClick();

    ui::ListGrid *cxGrid1;
    QCheckBox *chkXz;
    QPushButton *btnOK;
    QPushButton *btnExit;
};

}  // namespace desk
