#pragma once
#include "members/core/memberrecords.h"
#include "ui/basedialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace members {

class MemberPicker;

// The controls the new member and the edit dialog share: card, type,
// counts, price, personal data, staff, need, introducer and note.
class MemberDialog : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit MemberDialog(QWidget *parent = nullptr);

protected:
    // Refills the card type, staff and need lists.
    void fillLists();
    // Puts the counts and price of the chosen card type into the controls.
    void takeTypeValues();
    // What the controls hold.
    MemberData collect() const;
    // Selects the item with the text in a list (the blank item for an empty text).
    static void selectText(QComboBox *list, const QString &text);
    void clearIntroducer();
    void setIntroducer(const QString &hySn, const QString &name);
    // The member photo; empty clears the picture.
    void showPhoto(const QString &fileName);

    void keyPressEvent(QKeyEvent *event) override;
    QPushButton *confirmButton() const override { return btnSave; }
    virtual void save() = 0;
    // The base name of the photo file "照片(F4)" takes: the member's running
    // number, or the operator's name while the member is not yet stored.
    virtual QString photoBase() const = 0;
    // "照片(F4)": the photo dialog; a stored picture becomes the photo saved
    // with the member.
    void takePhoto();
    // The photo file taken in this dialog ("" for none).
    QString takenPhoto() const { return pictureName_; }

    QLineEdit *hy_bh;
    QLineEdit *hy_name;
    QComboBox *comHylx;
    QSpinBox *hy_yxcs;
    QSpinBox *hy_yxts;
    QLineEdit *tJe;
    QComboBox *comJzfs;
    QDateEdit *hy_jrrq;
    QLineEdit *hy_mm;
    QLineEdit *hy_mm1;
    QLineEdit *hy_tele;
    QLineEdit *hy_mobile;
    QSpinBox *tYue;
    QSpinBox *tRi;
    QComboBox *comSex;
    QComboBox *comJl;
    QComboBox *comHjgw;
    QComboBox *comJsxq;
    QLineEdit *hy_jsr;
    QPushButton *btnJsr;
    QLineEdit *yg_sn;
    QPushButton *btnYg;
    QPlainTextEdit *hy_note;
    QGroupBox *groupPic;
    QLabel *Image_Pic;
    QCheckBox *chkKk;
    QPushButton *btnPhoto;
    QPushButton *btnSave;
    QPushButton *btnExit;
    QLabel *hy_kkrq;
    QLabel *hy_dqrq;
    QLabel *hy_zt;
    QWidget *datesRow;
    MemberPicker *picker;
    QString introducerSn_;
    QString pictureName_;
};

}  // namespace members
