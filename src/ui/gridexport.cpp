/*
 * Exports the visible columns and every row of a ListGrid to an .xls or .xlsx file.
 * askSaveFileName chooses the path: it shows the file dialog, or gives the canned answer while a
 * SaveDialogRecorder lives. sheetOfGrid reads the grid's whole query into SheetData and reports
 * progress as it goes. exportGrid then writes the file, on a worker thread behind a modal progress
 * dialog for long lists. exitPrintExportRow connects this to the export button of a query window.
 */
#include "ui/gridexport.h"

#include "db/sql.h"
#include "ui/action.h"
#include "ui/basedialog.h"
#include "ui/listgrid.h"
#include "ui/messages.h"
#include "ui/statusnote.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace ui {
namespace {

// The recorder in force: each one constructed replaces any earlier one.
SaveDialogRecorder *recorder = nullptr;

// "(*.xls)" -> ".xls"
QString filterSuffix(const QString &filter)
{
    // "(*.xlsx)" gives ".xlsx"; a filter without "*.ext" gives an empty suffix.
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.[A-Za-z0-9]+)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

SaveDialogRecorder::SaveDialogRecorder() { recorder = this; }
SaveDialogRecorder::~SaveDialogRecorder()
{
    // A recorder destroyed after a newer one took over leaves the newer one in place.
    if (recorder == this) recorder = nullptr;
}

QString askSaveFileName(QWidget *parent, const QString &caption, const QStringList &filters, QString *chosenFilter)
{
    QString filter = filters.value(0);
    QString name;
    if (recorder) {
        ++recorder->asked;
        recorder->caption = caption;
        recorder->filters = filters;
        name = recorder->answer;
        // The last filter whose suffix ends the answer is chosen; with no match the first filter
        // stays. For "a.xlsx" with (*.xls) and (*.xlsx), only ".xlsx" matches.
        for (const QString &f : filters) {
            const QString suffix = filterSuffix(f);
            if (!suffix.isEmpty() && name.endsWith(suffix, Qt::CaseInsensitive)) filter = f;
        }
    } else {
        name = QFileDialog::getSaveFileName(parent, caption, QString(), filters.join(QStringLiteral(";;")), &filter);
    }
    if (name.isEmpty()) return QString();
    const QString suffix = filterSuffix(filter);
    // With (*.xls) chosen, "report" becomes "report.xls", while "report.txt" keeps its own suffix.
    if (!suffix.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += suffix;
    if (chosenFilter) *chosenFilter = filter;
    return name;
}

namespace {

// The sheet of the grid; `step` hears how many rows are done every few
// thousand rows and answers false to stop (the sheet is then incomplete).
SheetData sheetOfGrid(ListGrid *grid, const std::function<bool(int)> &step)
{
    SheetData data;
    const QVector<GridColumn> columns = grid->visibleColumns();
    QStringList fields;
    for (int i = 0; i < columns.size(); ++i) {
        const GridColumn &c = columns[i];
        fields.append(c.field);
        data.captions.append(c.caption);
        // Pixels are turned into character widths, at least 4: 70 px gives 10.
        data.widths.append(qMax(4, c.width / 7));
        if (c.kind == ColumnKind::Money) data.moneyColumns.insert(i);
    }
    const QVector<QVector<QVariant>> rows = grid->fetchAll(fields);
    data.rows.reserve(rows.size());
    for (const QVector<QVariant> &row : rows) {
        QVector<QVariant> cells(columns.size());
        // fetchAll returns the cells in the order of `fields`, so cell i belongs to column i.
        for (int i = 0; i < columns.size(); ++i) cells[i] = sheetValue(columns[i], row.value(i));
        data.rows.append(cells);
        // step runs at 2000, 4000, … rows; a false answer stops the conversion with the rows done
        // so far.
        if (step && data.rows.size() % 2000 == 0 && !step(int(data.rows.size()))) break;
    }
    return data;
}

// Lists longer than this show their progress while they are written.
constexpr int LongList = 3000;

}  // namespace

SheetData gridSheetData(ListGrid *grid) { return sheetOfGrid(grid, nullptr); }

bool exportGrid(ListGrid *grid, QWidget *parent)
{
    const QString path = askSaveFileName(parent, QStringLiteral("导出"),
                                         {QStringLiteral("(*.xls)"), QStringLiteral("(*.xlsx)")});
    if (path.isEmpty()) return false;
    QString error;
    bool cancelled = false;
    try {
        const int count = grid->rowCount();
        std::unique_ptr<QProgressDialog> progress;
        // Only lists over LongList (3000) rows get a progress dialog. rowCount may run a count
        // statement first.
        if (count > LongList) {
            progress = std::make_unique<QProgressDialog>(QStringLiteral("正在读取数据……"), QStringLiteral("取消"), 0,
                                                         count, parent);
            progress->setWindowTitle(QStringLiteral("导出"));
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(0);
            progress->setValue(0);
            // The dialog is painted now, because fetchAll blocks until every row is read.
            QApplication::processEvents();
        }
        SheetData data;
        {
            BusyCursor busy;
            data = sheetOfGrid(grid, [&](int done) {
                if (!progress) return true;
                progress->setLabelText(QStringLiteral("正在整理数据……"));
                progress->setValue(done);
                QApplication::processEvents();
                cancelled = progress->wasCanceled();
                return !cancelled;
            });
        }
        // A cancelled export writes nothing and returns false without a message.
        if (cancelled) return false;
        // The file is written beside the window's thread: the desk stays alive.
        const bool xlsx = path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
        if (progress) {
            progress->setLabelText(QStringLiteral("正在写入文件……"));
            // With no cancel button and a 0–0 range, the dialog shows a busy bar: writing cannot
            // be stopped.
            progress->setCancelButton(nullptr);
            progress->setRange(0, 0);
            QApplication::processEvents();
            QEventLoop wait;
            // The thread captures path, data and error by reference; they stay alive because this
            // function waits for the thread before returning.
            QThread *writer = QThread::create([&] { error = xlsx ? writeXlsx(path, data) : writeXls(path, data); });
            QObject::connect(writer, &QThread::finished, &wait, &QEventLoop::quit);
            writer->start();
            // The window keeps painting, but clicks and keys are ignored until the writer
            // finishes.
            wait.exec(QEventLoop::ExcludeUserInputEvents);
            // finished can arrive before the thread has fully ended; waiting makes the delete
            // sound.
            writer->wait();
            delete writer;
        } else {
            BusyCursor busy;
            error = xlsx ? writeXlsx(path, data) : writeXls(path, data);
        }
    } catch (const db::DbError &e) {
        // rowCount and fetchAll can throw while the query is read.
        error = errorText(e);
    }
    if (!error.isEmpty()) {
        showError(error, parent);
        return false;
    }
    showStatusNote(QStringLiteral("导出完成：") + QDir::toNativeSeparators(path), parent);
    return true;
}

QHBoxLayout *exitPrintExportRow(QDialog *dialog, QTabWidget *tabs, const std::function<void()> &print)
{
    // Without autoDefault, Enter does not press these buttons.
    auto *btnExit = button(QStringLiteral("退出"), QStringLiteral("btnExit"), dialog, false);
    auto *btnPrint = button(QStringLiteral("打印"), QStringLiteral("btnPrint"), dialog, false);
    auto *btnExport = button(QStringLiteral("导出"), QStringLiteral("btnExport"), dialog, false);
    QObject::connect(btnExit, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(btnPrint, &QPushButton::clicked, dialog, print);
    QObject::connect(btnExport, &QPushButton::clicked, dialog, [dialog, tabs] {
        // A tab that is not a ListGrid makes the export do nothing.
        if (auto *grid = qobject_cast<ListGrid *>(tabs->currentWidget())) exportGrid(grid, dialog);
    });
    return buttonRow({btnExit, btnPrint, btnExport});
}

}  // namespace ui
