#pragma once
#include "services/core/coaching.h"
#include "ui/basedialog.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace members {
class MemberPicker;
}
namespace ui {
class ListGrid;
}

namespace services {

class TF_Sjxm;

// "会员信息" of the coaching dialogs: the member the dialog acts on. From
// the console the member is given and the card box is locked; otherwise the
// operator picks a member in the picker or types a card number and presses
// Enter. Editing the card number forgets the member shown, so the dialog
// never acts on a member it does not show.
class CoachingMemberGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit CoachingMemberGroup(QWidget *parent = nullptr);

    // The picker panel, placed by the dialog.
    members::MemberPicker *picker() const { return picker_; }
    // Console mode: shows the member, card box locked, no picker button.
    void showGiven(const QString &hySn);
    // Free mode: nobody shown, card box open, picker button shown.
    void startFree();
    // Shows the member (read again, e.g. after a purchase).
    void showMember(const QString &hySn);
    // Shows the member whose card number is typed, if any.
    void resolveTypedCard();
    const CoachingMember &member() const { return member_; }
    QString typedCard() const;
    QLineEdit *cardBox() const { return hy_bh; }

signals:
    void memberChanged();

private:
    void showLabels();
    void cardEdited();

    QLineEdit *hy_bh;
    QPushButton *btnSele;
    QLabel *hy_name, *hk_name, *sjcs, *hy_dqrq, *hyzt;
    members::MemberPicker *picker_;
    CoachingMember member_;
};

// "购买私教": a member buys lessons of an item with a coach, or is given
// them.
class TF_Sjgl_Buy : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Sjgl_Buy(QWidget *parent = nullptr);

    // From the console, for the member shown there; true when lessons were
    // booked.
    bool runForMember(const QString &hySn);
    // From the coaching screen: the operator picks the member.
    bool runFree();

    void btnSaveClick();

    CoachingMemberGroup *memberGroup() const { return group_; }
    QComboBox *coachList() const { return comJl; }
    QComboBox *itemList() const { return comXm; }
    QLineEdit *priceBox() const { return sj_dj; }
    QLineEdit *quantityBox() const { return sj_sl; }
    QLineEdit *totalBox() const { return tzje; }
    QCheckBox *giftBox() const { return chkZs; }
    QPlainTextEdit *noteBox() const { return sj_note; }
    QDateEdit *dateBox() const { return tdate1; }
    ui::ListGrid *purchases() const { return cxGrid; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QPushButton *confirmButton() const override { return btnSave; }

private:
    bool run();
    void prepare();
    void fillCoaches();
    void fillItems();
    void itemChosen();
    void updateTotal();
    void loadPurchases();

    CoachingMemberGroup *group_;
    QComboBox *comJl;
    QComboBox *comXm;
    QDateEdit *tdate1;
    QLineEdit *sj_dj;
    QLineEdit *sj_sl;
    QLineEdit *tzje;
    QCheckBox *chkZs;
    QPlainTextEdit *sj_note;
    ui::ListGrid *cxGrid;
    QPushButton *btnSave;
    TF_Sjxm *items_ = nullptr;
};

}  // namespace services
