#include "ui/gridexport.h"

#include "db/sql.h"
#include "ui/basedialog.h"
#include "ui/listgrid.h"
#include "ui/messages.h"

#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QFileInfo>
#include <QRegularExpression>

namespace ui {
namespace {

SaveDialogRecorder *recorder = nullptr;

// "(*.xls)" -> ".xls"
QString filterSuffix(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.[A-Za-z0-9]+)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

SaveDialogRecorder::SaveDialogRecorder() { recorder = this; }
SaveDialogRecorder::~SaveDialogRecorder()
{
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
        for (const QString &f : filters) {
            const QString suffix = filterSuffix(f);
            if (!suffix.isEmpty() && name.endsWith(suffix, Qt::CaseInsensitive)) filter = f;
        }
    } else {
        name = QFileDialog::getSaveFileName(parent, caption, QString(), filters.join(QStringLiteral(";;")), &filter);
    }
    if (name.isEmpty()) return QString();
    const QString suffix = filterSuffix(filter);
    if (!suffix.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += suffix;
    if (chosenFilter) *chosenFilter = filter;
    return name;
}

SheetData gridSheetData(ListGrid *grid)
{
    SheetData data;
    const QVector<GridColumn> columns = grid->visibleColumns();
    QStringList fields;
    for (int i = 0; i < columns.size(); ++i) {
        const GridColumn &c = columns[i];
        fields.append(c.field);
        data.captions.append(c.caption);
        data.widths.append(qMax(4, c.width / 7));
        if (c.kind == ColumnKind::Money) data.moneyColumns.insert(i);
    }
    const QVector<QVector<QVariant>> rows = grid->fetchAll(fields);
    data.rows.reserve(rows.size());
    for (const QVector<QVariant> &row : rows) {
        QVector<QVariant> cells(columns.size());
        for (int i = 0; i < columns.size(); ++i) cells[i] = sheetValue(columns[i], row.value(i));
        data.rows.append(cells);
    }
    return data;
}

bool exportGrid(ListGrid *grid, QWidget *parent)
{
    const QString path = askSaveFileName(parent, QStringLiteral("导出"),
                                         {QStringLiteral("(*.xls)"), QStringLiteral("(*.xlsx)")});
    if (path.isEmpty()) return false;
    QString error;
    try {
        const SheetData data = gridSheetData(grid);
        if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
            error = writeXlsx(path, data);
        else
            error = writeXls(path, data);
    } catch (const db::DbError &e) {
        error = errorText(e);
    }
    if (!error.isEmpty()) {
        showError(error, parent);
        return false;
    }
    return true;
}

QHBoxLayout *exitPrintExportRow(QDialog *dialog, QTabWidget *tabs, const std::function<void()> &print)
{
    auto *btnExit = button(QStringLiteral("退出"), QStringLiteral("btnExit"), dialog, false);
    auto *btnPrint = button(QStringLiteral("打印"), QStringLiteral("btnPrint"), dialog, false);
    auto *btnExport = button(QStringLiteral("导出"), QStringLiteral("btnExport"), dialog, false);
    QObject::connect(btnExit, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(btnPrint, &QPushButton::clicked, dialog, print);
    QObject::connect(btnExport, &QPushButton::clicked, dialog, [dialog, tabs] {
        if (auto *grid = qobject_cast<ListGrid *>(tabs->currentWidget())) exportGrid(grid, dialog);
    });
    return buttonRow({btnExit, btnPrint, btnExport});
}

}  // namespace ui
