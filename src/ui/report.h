#pragma once
#include "ui/listgrid.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

// Printed lists and reports: an HTML document laid out by QTextDocument on
// A4 pages, shown in a print preview from which the operator prints.
namespace ui {

struct ReportColumn {
    QString field;
    QString caption;
};

// What a printed grid shows besides its rows.
struct GridReport {
    QString title;
    QStringList headerLines;   // under the title, e.g. "统计日期：2026-03-01至2026-03-15"
    bool withTime = true;      // "打印日期：" with date and time, else the date only
    QVector<ReportColumn> columns;  // empty: the grid's visible columns
    QVector<GridSum> sums;          // empty: the grid's footer sums
    QString countFormat = QStringLiteral("记录数：%1");  // empty: no count line
};

// A titled table. Cells are plain texts (escaped here); rightAligned marks
// the columns of numbers; widths, when given, are the columns' shares of
// the page width (any unit: pixels of a grid on screen, say).
QString tableReportHtml(const QString &title, const QStringList &headerLines, const QStringList &captions,
                        const QVector<QStringList> &rows, const QStringList &footerLines,
                        const QVector<bool> &rightAligned = {}, const QVector<int> &widths = {});

// The grid's whole query as a report; throws db::DbError.
QString gridReportHtml(ListGrid *grid, const GridReport &report);

// "打印": the grid in the print preview. Database errors are shown.
void printGrid(ListGrid *grid, const QString &title, QWidget *parent = nullptr);
void printGrid(ListGrid *grid, const GridReport &report, QWidget *parent = nullptr);

// Lays out any report HTML on A4 pages into a PDF file. Empty text on
// success, else what went wrong.
QString printHtmlToPdf(const QString &html, const QString &path);

// Report templates: report/<name>.html beside the programs, with named
// variables written [name]. Values of `vars` are texts (escaped), values of
// `htmlVars` are markup inserted as they are (tables of rows). A bracketed
// name without a value stays as written; inserted values are never scanned
// again.
QString renderTemplate(const QString &templateText, const QMap<QString, QString> &vars,
                       const QMap<QString, QString> &htmlVars = {});
QString reportTemplatePath(const QString &name);
// The template's text; empty with *error set when it cannot be read.
QString loadReportTemplate(const QString &name, QString *error = nullptr);

// The print preview of a report.
class ReportPreview {
public:
    static void show(const QString &html, QWidget *parent = nullptr);
};

// Tests replace the preview: while one lives, every report that would be
// shown is recorded instead.
class PreviewRecorder {
public:
    PreviewRecorder();
    ~PreviewRecorder();
    QStringList shown;
};

}  // namespace ui
