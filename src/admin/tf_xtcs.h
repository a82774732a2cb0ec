#pragma once
#include "ui/basedialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTabWidget;

namespace admin {

// The system settings: company details, system parameters, receipt printing
// and the data clean-up, each page with its own "确定".
class TF_Xtcs : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Xtcs(QWidget *parent = nullptr);

    // Reloads all four pages from the database and shows the first.
    void activate();

    void btnOK1Click();  // company
    void btnOK2Click();  // parameters
    void btnOK3Click();  // receipt printing
    void btnOK4Click();  // clean-up

protected:
    void showEvent(QShowEvent *event) override;
    // F5 runs the "确定" of the page shown.
    QPushButton *confirmButton() const override;

private:
    QWidget *buildCompanyPage();
    QWidget *buildParameterPage();
    QWidget *buildPrintPage();
    QWidget *buildCleanupPage();
    QWidget *pageButtons(QWidget *page, int number);
    void chkAllClick(bool on);

    QTabWidget *cxPageControl;

    QLineEdit *tname, *tjc, *ttele, *taddress;

    QCheckBox *chkMhcx, *chkQcxx, *chkTcsk, *chkLkcxs, *chkYgky, *chkTxck;
    QLineEdit *tMfje, *tJsrjf, *tDhjf, *tDhts, *tSrtx, *tHytx, *tYgtx, *tYgje;

    QGroupBox *chkDyxp;
    QComboBox *comDyfs, *comDyj;
    QLineEdit *pp_bt1, *pp_bt2, *pp_jz1, *pp_jz2, *pp_khs, *pp_fs;

    QList<QCheckBox *> cleanupBoxes;  // chk01..chk17
    QCheckBox *chkAll, *chkClear;
};

}  // namespace admin
