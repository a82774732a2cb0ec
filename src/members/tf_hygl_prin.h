#pragma once
#include "db/sql.h"
#include "ui/basedialog.h"

#include <QVector>

class QListWidget;

namespace ui {
class ListGrid;
}

namespace members {

// A printable member column: caption and field.
struct PrintItem {
    QString caption;
    QString field;
};
// The columns chosen and offered when the dialog opens.
QVector<PrintItem> defaultPrintSelected();
QVector<PrintItem> defaultPrintAvailable();
// The member rows of the statement as a printed table of the columns, in
// their order and with their widths' shares of the page (none: even),
// titled "会员情况统计表". Throws db::DbError.
QString memberPrintHtml(const db::Statement &rows, const QVector<PrintItem> &columns,
                        const QVector<int> &widths = {});

// "打印设置": the operator chooses and orders the member columns to print
// from the rows of the calling list, and previews them.
class TF_Hygl_Prin : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Prin(QWidget *parent = nullptr);

    // Both lists refilled; rows: the calling list's own statement.
    void prepare(const db::Statement &rows);
    // "<<": the ticked available items to the end of the selection.
    void btnAddClick();
    // ">>": the ticked selected items back to the end of the available list.
    void btnDeleClick();
    // "预览": the chosen columns of the rows in the report preview, as the
    // print grid shows them.
    void btnPrinClick();
    QVector<PrintItem> selectedItems() const;
    // The columns as the print grid shows them: the chosen ones in the
    // grid's order (the operator may drag a column's header), with their
    // widths on screen.
    QVector<PrintItem> printedItems(QVector<int> *widths = nullptr) const;
    ui::ListGrid *grid() const { return printGrid; }

private:
    // The grid shows the chosen columns; one just chosen goes to the right.
    void setColumns();

    QListWidget *selectedList;
    QListWidget *availableList;
    ui::ListGrid *printGrid;
    db::Statement rows_;
};

// Opens the print layout dialog over the rows of the calling list.
void openMemberPrint(QWidget *parent, const db::Statement &rows);

}  // namespace members
