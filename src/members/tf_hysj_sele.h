#pragma once
#include "members/core/events.h"
#include "ui/basedialog.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace members {

// "增加事件" / "修改事件": one event of a member.
class TF_Hysj_Sele : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hysj_Sele(QWidget *parent = nullptr);

    // A new event for the member: today, the first type, 0, no text.
    void prepareAdd(const QString &hySn);
    // The event id of the member with its stored values.
    void prepareModify(const QString &hySn, qint64 id, const EventInput &stored);
    void btnOKClick();

private:
    void loadMember(const QString &hySn);
    void fillTypes();
    void showValueBox();

    QLineEdit *hy_bh;
    QLineEdit *hy_name;
    QLineEdit *hy_note;
    QDateEdit *tdate1;
    QComboBox *comSjlx;
    QSpinBox *tval;
    QLabel *valLabel;
    QLabel *valHint;
    QPlainTextEdit *tnote;
    QString hySn_;
    qint64 id_ = 0;  // 0 while adding
    bool filling_ = false;
};

// The event dialogs as the console opens them; true when saved.
bool openEventAdd(QWidget *parent, const QString &hySn);
bool openEventModify(QWidget *parent, const QString &hySn, qint64 id, const EventInput &stored);
// "事件类型".
void openEventTypes(QWidget *parent);

}  // namespace members
