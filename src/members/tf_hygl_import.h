#pragma once
#include "members/core/import.h"
#include "ui/basedialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace members {

// "导入会员信息": the three-step import of a member list (card type;
// workbook and column mapping; rows to import).
class TF_Hygl_Import : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Import(QWidget *parent = nullptr);

    // Back to step 1 with the type list filled and the work tables emptied.
    void prepare();
    // Step 2 with the file read and its columns mapped (the file dialog of
    // "打开文件" ends here). False when the file could not be read.
    bool openFile(const QString &path);
    void btnNext3Click();
    void btnNext4Click();
    void btnImportClick();
    // The summary of the last import.
    const ImportSummary &summary() const { return summary_; }

private:
    void showMapping();
    QList<ImportMapping> mappingFromGrid() const;
    void showPreview();
    void chkAllClick(bool on);

    QStackedWidget *pages;
    QComboBox *comHyklx;
    QGroupBox *fieldsGroup;
    QTableWidget *fieldGrid;
    QCheckBox *chkAutoBH;
    QPushButton *btnOpen;
    QPushButton *btnNext4;
    QGroupBox *rowsGroup;
    QTableWidget *dataGrid;
    QCheckBox *chkAll;
    QCheckBox *chkName;
    QPushButton *btnImport;
    QProgressBar *progress;

    Sheet sheet_;
    QList<ImportMapping> mapping_;
    QVector<PreviewRow> preview_;
    ImportSummary summary_;
};

}  // namespace members
