#pragma once
#include "ui/basedialog.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace admin {

// "备份/恢复数据库": the backup page keeps the backup settings and makes a
// backup at once; the restore page writes a chosen backup back into the
// club's data.
class TF_Backup : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Backup(QWidget *parent = nullptr);
    // "backup" or "restore": the page the next showing opens on.
    void setMode(const QString &mode);
    void btnOKClick();
    void showExplanation(bool shown);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void activateBackupPage();
    void resetRestorePage();
    void runBackup();
    void runRestore();
    void chooseFolder();
    void chooseFile();

    QString mode = QStringLiteral("backup");
    QTabWidget *cxPage;
    QWidget *cxTab1;
    QWidget *cxTab2;
    QLineEdit *tPath;
    QToolButton *btnBack;
    QCheckBox *chkAuto;
    QSpinBox *tsj;
    QCheckBox *chkExit;
    QProgressBar *pbBackup;
    QToolButton *imgInfo;
    QFrame *RzPanel_Msg;
    QLineEdit *tPath1;
    QToolButton *btnRestore;
    QProgressBar *pbRestore;
    QPushButton *btnOK;
    QPushButton *btnExit;
};

}  // namespace admin
