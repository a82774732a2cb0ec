#pragma once
#include "ui/basedialog.h"

class QComboBox;
class QLabel;
class QRadioButton;

namespace services {

// "私教变更": moves the lessons still to come to another coach, for the
// member, coach and item of the row chosen on the coaching screen, or for
// every member of that coach.
class TF_Sjgl_Change : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Sjgl_Change(QWidget *parent = nullptr);

    // True when the coach was changed.
    bool run(const QString &hySn, const QString &hyBh, const QString &hyName, const QString &coach,
             const QString &item);

    void btnSaveClick();

    QComboBox *coachList() const { return comJl; }
    QRadioButton *oneMember() const { return rOne; }
    QRadioButton *everyMember() const { return rAll; }

protected:
    QPushButton *confirmButton() const override { return btnSave; }

private:
    QLabel *hy_bh, *hy_name, *sjname;
    QComboBox *comJl;
    QRadioButton *rOne, *rAll;
    QPushButton *btnSave;
    QString hySn_, coach_, item_;
};

}  // namespace services
