#pragma once
#include "ui/basedialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace goods {

class ClassTree;
class TF_Dwgl;

// The goods dialog "增加商品": adds goods one after another ("add") or edits
// one goods row ("modi"), with its own class picker and the units dialog.
class TF_Spxxgl_Sele : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Sele(QWidget *parent = nullptr);

    // Shows the dialog adding goods; it stays open after each save.
    void runAdd();
    // Shows the dialog editing the goods row; true when it was saved.
    bool runModify(qint64 id);

    // Prepares without showing (the run functions call these).
    bool prepareAdd();
    bool prepareModify(qint64 id);

    void btnClassClick();
    // "确认" of the class picker (or a double click on a node).
    void takeClass();
    void btnSaveClick();
    // The unit list chose "增加新单位...".
    void addNewUnit();

    ClassTree *classTree() const { return tree; }
    TF_Dwgl *unitsDialog();

signals:
    // A goods row was added or changed.
    void saved();

protected:
    QPushButton *confirmButton() const override;

private:
    bool prepare();
    void resetFields();
    void fillUnits();
    void stockKindChanged();
    void redeemChanged();

    QLineEdit *gc_name;
    QPushButton *btnClass;
    QLineEdit *g_sn;
    QLineEdit *g_name;
    QComboBox *ComDw;
    QRadioButton *rKc;
    QRadioButton *rBjkc;
    QLineEdit *g_jj;
    QLineEdit *g_kc;
    QLineEdit *g_sj;
    QCheckBox *chkRgfw;
    QCheckBox *chkDhsp;
    QLineEdit *g_dhjf;
    QLineEdit *g_bz;
    QPushButton *btnSave;
    QPushButton *btnExit;

    QFrame *classPanel;
    ClassTree *tree;
    QPushButton *btnClassMenu;
    QPushButton *btnClassOk;
    QPushButton *btnClassExit;

    TF_Dwgl *units = nullptr;
    qint64 id_ = 0;  // the row being modified, 0 when adding
    QString classSn_;
    int classCid_ = 0;
    bool modify_ = false;
};

}  // namespace goods
