#pragma once
#include "members/core/renewal.h"
#include "ui/basedialog.h"

#include <optional>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace members {

// What the renewal prompt shows.
struct PromptInfo {
    QString cardNo, name;
    QString amount;                 // "续费余额："
    QString currentType, newType;   // card type now and after the renewal
    QString expiry;                 // the card's expiry date
    int days = 0;                   // days the renewal gives
};

// "续费提示": how the new expiry date of an expired card is counted.
class TF_Hygl_JfSele : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_JfSele(QWidget *parent = nullptr);

    // Fills the prompt: counted again from today is proposed.
    void prepare(const PromptInfo &info);
    // The operator's answer after "保存(F5)"; nothing after "退出(Esc)".
    std::optional<PromptAnswer> ask(const PromptInfo &info);
    PromptAnswer answer() const;

private:
    void recompute();

    QLabel *lbh, *lname, *lje, *llx, *lxflx, *ldqrq, *lchange;
    QRadioButton *rLast;
    QRadioButton *rNew;
    QLabel *dqrq1;
    QLabel *dqrq2;
    QCheckBox *chkNow;
    PromptInfo info_;
};

}  // namespace members
