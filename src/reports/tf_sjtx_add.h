#pragma once
#include "reports/core/reminders.h"
#include "ui/basedialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QStackedWidget;
class QTextEdit;

namespace reports {

// "添加提醒": a reminder for a member; TF_Sjtx_Modi changes one.
class TF_Sjtx_Add : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Sjtx_Add(QWidget *parent = nullptr);

    // Prepares the dialog for the member: "提醒一次" today, no text.
    void prepare(const QString &hySn);
    // "确定(F5)": stores the reminder and closes; a refusal is shown.
    void btnOKClick();
    // What the controls hold.
    ReminderInput input() const;

protected:
    void showKind(int index);
    void setInput(const ReminderInput &input);
    // Stores the reminder; returns the refusal.
    virtual QString store(const ReminderInput &input);

    QString hySn_;
    QLabel *lBh;
    QLabel *lName;
    QTextEdit *tnote;
    QComboBox *comTxfs;
    QStackedWidget *panels;
    QDateEdit *tdate;
    QList<QCheckBox *> weekdays;
    QComboBox *comYue;
};

// "修改提醒": the same dialog over a stored reminder.
class TF_Sjtx_Modi : public TF_Sjtx_Add {
    Q_OBJECT
public:
    explicit TF_Sjtx_Modi(QWidget *parent = nullptr);
    // Prepares the dialog with the reminder's stored values.
    void prepareModify(const QString &hySn, qint64 id);

protected:
    QString store(const ReminderInput &input) override;

private:
    qint64 id_ = 0;
};

}  // namespace reports
