#pragma once
#include "ui/xlswriter.h"

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QHBoxLayout;
class QTabWidget;
class QWidget;

namespace ui {

class ListGrid;

// The visible columns of a grid and every row of its query, as the table a
// spreadsheet receives (money as two-decimal numbers, dates as texts).
// Throws db::DbError.
SheetData gridSheetData(ListGrid *grid);

// "导出": asks for a file ("(*.xls)" first, "(*.xlsx)" second) and writes the
// grid there. True when a file was written; a failure is shown to the
// operator and gives false, as does cancelling the dialog.
bool exportGrid(ListGrid *grid, QWidget *parent = nullptr);

// The "退出", "打印" and "导出" buttons (btnExit, btnPrint, btnExport) of a
// query window whose tabs each show one grid: exit closes the dialog, print
// runs `print`, export writes the grid of the tab shown.
QHBoxLayout *exitPrintExportRow(QDialog *dialog, QTabWidget *tabs, const std::function<void()> &print);

// The save-file dialog of the programs; a name without a suffix gets the
// one of the chosen filter. Empty when cancelled.
QString askSaveFileName(QWidget *parent, const QString &caption, const QStringList &filters,
                        QString *chosenFilter = nullptr);

// Tests replace the save dialog: while one lives, askSaveFileName answers
// `answer` (empty = cancelled) with the filter matching its suffix, and
// records what it was asked.
class SaveDialogRecorder {
public:
    SaveDialogRecorder();
    ~SaveDialogRecorder();
    QString answer;
    QString caption;        // last caption asked
    QStringList filters;    // last filters offered
    int asked = 0;
};

}  // namespace ui
