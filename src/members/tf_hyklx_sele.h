#pragma once
#include "ui/basedialog.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTimeEdit;
class QWidget;

namespace members {

// "会员卡类型设置": adds a card type or changes one.
class TF_Hyklx_Sele : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hyklx_Sele(QWidget *parent = nullptr);

    // Empty controls for a new type.
    void prepareAdd();
    // The controls of the type with this id; false when it is gone.
    bool prepareModify(int id);
    // The row written by the last save.
    int savedId() const { return savedId_; }

private:
    void showPanel();
    void save();

    QLineEdit *tsn;
    QLineEdit *tname;
    QSpinBox *tcs;
    QSpinBox *tts;
    QLineEdit *tsj;
    QLineEdit *tdzl;
    QGroupBox *RzGroup_Sjd;
    QRadioButton *rDay;
    QRadioButton *rWeek;
    QWidget *RzPanel_Day;
    QWidget *RzPanel_Week;
    QTimeEdit *tBegin;
    QTimeEdit *tEnd;
    QCheckBox *chk[7];
    int modifyId_ = 0;
    int savedId_ = 0;
};

}  // namespace members
