#pragma once
#include "members/core/importsheet.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

// The member import: the mapping of sheet columns to member columns
// (cy_importchk), the preview of the rows to import (cy_importdata) and the
// import itself, one member per sheet row.
namespace members {

// One sheet column and the member column it feeds ("" for none).
struct ImportMapping {
    QString header;
    QString field;
    bool selected = false;
};

// A date of a sheet cell: yyyy-MM-dd, yyyy/M/d, yyyy.M.d or yyyy年M月d日
// (a time of day after it is passed over); nothing for a text that is no
// real day. Cells a workbook formats as dates come as yyyy-MM-dd.
std::optional<QDate> importDate(const QString &text);
// A birthday as it is stored, "MM-dd": from a whole date or a month and a
// day alone (03-04, 3/4, 3.4, 3月4日); "" when it is no day of a year.
QString importBirthday(const QString &text);
// 男 for 男, M, Male and an empty cell, 女 for 女, F and Female (Latin
// letters in any case); "" for anything else.
QString sexOf(const QString &text);

// The importable member columns as {i_fieldid, i_fieldname}, in cy_import order.
QList<std::pair<QString, QString>> importFields();
// Empties the mapping table.
void clearMapping();
// Maps each header to the member column whose caption it is and stores the
// mapping in cy_importchk, in sheet order; returns it.
QList<ImportMapping> mapHeaders(const QStringList &headers);
// Stores a mapping edited by hand (replacing the stored one).
void storeMapping(const QList<ImportMapping> &mapping);
// The sheet column of each ticked member column: field -> column index.
QHash<QString, int> mappedColumns(const QList<ImportMapping> &mapping);

// One offered row of the preview and the sheet row it shows.
struct PreviewRow {
    int id = 0;        // cy_importdata.id
    int sheetRow = 0;
    QString text;  // "[" + card number + "]" + name
    bool selected = true;
};

// Builds the preview: every sheet row with a name is offered, ticked when
// selectAll; with autoNumber the shown card numbers count on from the next
// automatic number, one per sheet row. Rewrites cy_importdata and returns
// the rows in its order.
QVector<PreviewRow> buildPreview(const Sheet &sheet, const QHash<QString, int> &columns, bool autoNumber,
                                 bool selectAll);
// Ticks or unticks one preview row (0-based, in preview order) in cy_importdata.
void setPreviewSelected(int index, bool selected);
// Ticks or unticks every preview row ("全选").
void setAllPreviewSelected(bool selected);

struct ImportRequest {
    QString cardType;     // hk_sn of every imported member
    bool autoNumber = true;
    bool uniqueNames = false;
    QDate today;
};

// The outcome of one preview row: icon 1 imported with a warning (or not
// yet imported), 2 imported, 3 refused; the text says why.
struct RowOutcome {
    int image = 1;
    QString status;
};

struct ImportSummary {
    int total = 0;
    int imported = 0;
    int failed = 0;
    int cancelled = 0;
    QVector<RowOutcome> outcomes;  // one per preview row
    // "导入完毕\n\n共5条记录\n\n成功导入3条\n\n失败1条\n\n取消导入1条"
    QString text() const;
};

// Imports the ticked preview rows, each member in its own transaction with
// its running number and card number; a refused row or a row the database
// rejects is reported with its reason and the others go on. Coaches and
// consultants named in the sheet and not yet on the staff list are added.
// Each outcome is written to cy_importdata in its member's transaction (a
// row the database rejects gets its outcome in a transaction of its own).
// The commits skip the disk's sync while the import runs and are made
// durable together before it returns (db::RelaxedCommits).
// progress(done, total) is called after every row.
ImportSummary importMembers(const Sheet &sheet, const QHash<QString, int> &columns,
                            const QVector<PreviewRow> &preview, const ImportRequest &request,
                            const std::function<void(int, int)> &progress = {});

}  // namespace members
