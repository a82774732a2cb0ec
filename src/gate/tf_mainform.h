#pragma once
#include "db/parameters.h"
#include "gate/core/terminal.h"
#include "members/core/memberlist.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace ui {
class ListGrid;
}

namespace gate {

class TF_PrintSet;

// The check-in terminal's main window: the card box, the member panel, the
// note display, the member's visits and photo, and the member picker.
class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(QWidget *parent = nullptr);

    // Every activation of the window: parameters, status refresh, the
    // panel cleared (also run by the window's own activation).
    void activateTerminal();
    // Enter in the card box: looks the typed card number up.
    void lookup();
    // "确定(F5)" of the picker: the check-in of the picker's current member.
    void btnOK4Click();
    // The search button: every member in the picker.
    void btnSeleClick();
    // "设置小票(F10)".
    void btnSetClick();

    const db::Parameters &parameters() const { return params; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clearLable();
    void showNote(const QString &text);
    void hideNote();
    void showPanel(const Panel &panel);
    void showPicker(const QList<members::MemberListRow> &rows);
    void fillPicker();
    void checkIn(const QString &hySn);

    db::Parameters params;
    QString memberOnDisplay;
    bool skinApplied = false;

    QLineEdit *tkh;
    QPushButton *btnSele, *btnSet;
    QHash<QString, QLabel *> labels;  // member panel values, by label name
    QPlainTextEdit *hy_note;
    QFrame *img_Tip;
    QPushButton *btn_Tip;
    QLabel *tipText;
    QTabWidget *pages;
    ui::ListGrid *cxGrid11;
    QLabel *Image_Photo;

    QFrame *RzPanel_Hy;
    QLineEdit *tKey;
    QTableWidget *cxGrid1;
    QPushButton *btnOK4, *btnExit4;
    QList<members::MemberListRow> pickerRows;  // loaded into the picker
    QList<members::MemberListRow> pickerShown; // after the filter

    QPointer<TF_PrintSet> printSet;
};

}  // namespace gate
