#pragma once
#include "db/sql.h"
#include "ui/basedialog.h"
#include "ui/listgrid.h"

#include <QVariant>
#include <QVector>

class QPushButton;

namespace admin {

// A list screen of the admin subsystem: the buttons "增加", "修改", "删除",
// "退出" over a read-only grid with its footer; a double click is "修改".
class ListScreen : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit ListScreen(QWidget *parent = nullptr);

    virtual void btnAddClick() = 0;
    virtual void btnModiClick() = 0;
    virtual void btnDelClick() = 0;

    ui::ListGrid *grid() const { return cxGrid; }
    int rowCount() const { return cxGrid->rowCount(); }
    void selectRow(int row) { cxGrid->setCurrentRow(row); }

protected:
    // Runs the list's select; a database error is shown and leaves the list
    // empty.
    void reopen(const db::Statement &list);
    void closeQuery() { cxGrid->clear(); }
    // The field of the current row; invalid when the list is empty.
    QVariant selected(const QString &field) const;
    bool hasSelection() const { return cxGrid->currentRow() >= 0; }

    ui::ListGrid *cxGrid;
    QPushButton *btnAdd;
    QPushButton *btnModi;
    QPushButton *btnDel;
    QPushButton *btnExit;
};

}  // namespace admin
