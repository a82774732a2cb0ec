#pragma once
#include "members/core/renewal.h"
#include "ui/basedialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace members {

class TF_Hygl_JfSele;

// "会员交费": renewal by card type, custom renewal and stored-value top-up of
// one member, each a page.
class TF_Hygl_Jf : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Jf(QWidget *parent = nullptr);

    // Shows the member on the first page, or on the stored-value page; false
    // when there is no such member.
    bool prepare(const QString &hySn, bool storedValuePage = false);
    // The renewal prompt this dialog asks an expired card's renewal through.
    TF_Hygl_JfSele *prompt();

private:
    void proposeByType();
    void proposeCustomDays();
    void proposeCustomVisits();
    void save();

    // Card information.
    QLabel *lbh, *lname, *lzhje, *llx, *lyxcs, *ldqrq;
    QTabWidget *cxPage;
    // Renewal by card type.
    QComboBox *comHylx;
    QLineEdit *tjfje;
    QCheckBox *chkDj;
    QToolButton *btnWh;
    QLabel *img_Tip;
    QPushButton *btn_Tip;
    QLabel *dqrq;
    QLabel *ljcs;
    QComboBox *comJzfs;
    QLineEdit *tnote;
    // Custom renewal.
    QLineEdit *tjfje2, *tkyts, *tkycs;
    QLabel *dqrq2, *ljcs2;
    QComboBox *comJzfs2;
    QLineEdit *tnote2;
    // Top-up.
    QLineEdit *tcrje, *tsjje;
    QComboBox *comJzfs3;
    QLineEdit *tnote3;

    TF_Hygl_JfSele *prompt_ = nullptr;
    PaymentMember member_;
    bool initialising_ = false;
};

}  // namespace members
