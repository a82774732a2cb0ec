#pragma once
#include "ui/basedialog.h"

class QDateEdit;
class QTimeEdit;

namespace reports {

class SummaryPanel;

// The shift statistics: the summary of the money taken in from the start
// of the shift to now, for every operator. "开始交班" hands "jb" back to
// the main window, which then changes the shift.
class TF_Jbtj : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Jbtj(QWidget *parent = nullptr);
    // From the shift's start to now, the query run.
    void prepare();
    void search();
    void print();
    void startHandover();

    SummaryPanel *summary() const { return summary_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QPushButton *confirmButton() const override { return nullptr; }

private:
    QDateEdit *tdate1;
    QTimeEdit *ttime1;
    QDateEdit *tdate2;
    QTimeEdit *ttime2;
    SummaryPanel *summary_;
};

}  // namespace reports
