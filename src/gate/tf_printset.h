#pragma once
#include "ui/basedialog.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace gate {

// "打印设置": the entry ticket's settings, read each time the dialog opens
// and stored by "保存(F5)".
class TF_PrintSet : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_PrintSet(QWidget *parent = nullptr);
    // After a save: whether a ticket is printed after each admitted visit.
    bool printOn() const;

protected:
    void showEvent(QShowEvent *event) override;
    QPushButton *confirmButton() const override { return btnSave; }

private:
    void load();
    void save();

    QGroupBox *RzGroupBox_Bt;
    QComboBox *comDyj, *comDyzlx;
    QLineEdit *pp_bt1, *pp_bt2, *pp_jz1, *pp_jz2;
    QMap<QString, QCheckBox *> flags;  // by flag column
    QPushButton *btnSave, *btnExit;
};

}  // namespace gate
