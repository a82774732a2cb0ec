/*
 * Lets the operator choose which member columns to print, in what order and at what width, then
 * previews the member list as an HTML table report. Two check lists hold the chosen and unchosen
 * items, each carrying its field name. A grid holds a column for every item over the same query,
 * and setColumns shows only the chosen ones, so the operator can drag and resize them.
 * printedItems reads the visible columns back in screen order with their widths, and
 * memberPrintHtml runs the query again to fill the printout.
 */
#include "members/tf_hygl_prin.h"

#include "db/clock.h"
#include "db/money.h"
#include "members/core/cardtypes.h"
#include "members/core/memberrecords.h"
#include "ui/action.h"
#include "ui/messages.h"
#include "ui/listgrid.h"
#include "ui/report.h"

#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QListWidget>
#include <QPointer>
#include <QSet>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace members {

namespace {

// Captions are UTF-8 text; field names are plain column names.
PrintItem item(const char *caption, const char *field)
{
    return {QString::fromUtf8(caption), QString::fromLatin1(field)};
}

void fill(QListWidget *list, const QVector<PrintItem> &items)
{
    list->clear();
    for (const PrintItem &p : items) {
        auto *row = new QListWidgetItem(p.caption, list);
        // The field name travels with the row in UserRole; only the caption is shown.
        row->setData(Qt::UserRole, p.field);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
    }
}

// Moves the ticked items of from (last first) to the end of to.
void moveTicked(QListWidget *from, QListWidget *to)
{
    QList<QListWidgetItem *> moved;
    // Walking backwards keeps takeItem from shifting rows not yet visited, and prepend restores
    // their order. Ticked rows 1 and 3 are taken as 3, then 1, and arrive as 1, 3.
    for (int i = from->count() - 1; i >= 0; --i)
        if (from->item(i)->checkState() == Qt::Checked) moved.prepend(from->takeItem(i));
    for (QListWidgetItem *row : moved) {
        // Moved rows arrive unticked, so a second press moves nothing.
        row->setCheckState(Qt::Unchecked);
        to->addItem(row);
    }
}

// Money columns hold ten-thousandths; shown with two decimals.
bool isMoney(const QString &field)
{
    return field == QLatin1String("hy_zje") || field == QLatin1String("hy_jf") || field == QLatin1String("hy_zhje");
}

// The card types' names by their key in lower case.
QHash<QString, QString> cardTypeNames()
{
    QHash<QString, QString> names;
    // Keys are lowered so a member row's key finds its name whatever its case.
    for (const db::KeyText &type : cardTypeItems()) names.insert(type.key.toLower(), type.text);
    return names;
}

using RowValue = std::function<QVariant(const QString &field)>;

// The card type's name ("hk_name") or the status text ("status") of a
// member row. Rows of a list that reads the member table alone (the
// coaching overview's) carry only the type's key and the status number:
// their texts are looked up.
QString typeOrStatusText(const QString &field, const RowValue &row, const QHash<QString, QString> &typeNames)
{
    const QVariant own = row(field);
    // A row whose query already has the column keeps that value; the lookup is only for rows that
    // lack it.
    if (own.isValid()) return own.toString();
    if (field == QLatin1String("hk_name")) return typeNames.value(row(QStringLiteral("hk_sn")).toString().toLower());
    // Any field other than hk_name gets the status text derived from hy_status.
    return statusText(row(QStringLiteral("hy_status")).toInt());
}

bool isTypeOrStatus(const QString &field)
{
    return field == QLatin1String("hk_name") || field == QLatin1String("status");
}

}  // namespace

QVector<PrintItem> defaultPrintSelected()
{
    return {item("会员卡号", "hy_bh"), item("会员姓名", "hy_name"), item("会员类型", "hk_name"),
            item("加入日期", "hy_jrrq"), item("开卡日期", "hy_kkrq")};
}

QVector<PrintItem> defaultPrintAvailable()
{
    return {item("性别", "hy_sex"),       item("到期日期", "hy_dqrq"),  item("会员状态", "status"),
            item("有效次数", "hy_yxcs"),  item("有效天数", "hy_yxts"),  item("消费总额", "hy_zje"),
            item("刷卡次数", "hy_xfcs"),  item("会员积分", "hy_jf"),    item("卡内余额", "hy_zhje"),
            item("移动电话", "hy_mobile"), item("固定电话", "hy_tele"), item("会员生日", "hy_sr"),
            item("健身教练", "hy_jl"),    item("会籍顾问", "hy_hjgw"),  item("衣柜编号", "yg_sn"),
            item("健身需求", "js_name"),  item("备注说明", "hy_note")};
}

QString memberPrintHtml(const db::Statement &rows, const QVector<PrintItem> &columns, const QVector<int> &widths)
{
    QStringList captions;
    // Money columns are right-aligned in the report.
    QVector<bool> right;
    for (const PrintItem &c : columns) {
        captions << c.caption;
        right << isMoney(c.field);
    }
    const QHash<QString, QString> typeNames = cardTypeNames();
    QVector<QStringList> cells;
    QSqlQuery q = db::exec(rows.sql, rows.binds);
    const QSqlRecord record = q.record();
    // Looks a column up by name in the current row and gives an invalid value when the query has
    // no such column, which typeOrStatusText and the loop below rely on.
    const RowValue row = [&](const QString &field) {
        const int at = record.indexOf(field);
        return at < 0 ? QVariant() : q.value(at);
    };
    while (q.next()) {
        QStringList line;
        for (const PrintItem &c : columns) {
            const QVariant value = row(c.field);
            // Type and status always get their texts, columns missing from the query print empty,
            // and money is shown with two decimals. By the stated ten-thousandths, a stored
            // 1234500 prints as 123.45.
            if (isTypeOrStatus(c.field))
                line << typeOrStatusText(c.field, row, typeNames);
            else if (!value.isValid())
                line << QString();
            else
                line << (isMoney(c.field) ? db::Money::fromDb(value).toFixed2() : value.toString());
        }
        cells << line;
    }
    // The printout has no footer: the rows alone under their headers.
    return ui::tableReportHtml(QStringLiteral("会员情况统计表"),
                               {QStringLiteral("打印日期：") + db::Clock::todayText()}, captions, cells, {}, right,
                               widths);
}

TF_Hygl_Prin::TF_Hygl_Prin(QWidget *parent) : ui::BaseDialog(parent)
{
    setWindowTitle(QStringLiteral("打印设置"));
    resize(760, 640);  // both lists and the print grid
    selectedList = ui::named(new QListWidget, "selectedList");
    availableList = ui::named(new QListWidget, "availableList");
    auto *selectedGroup = new QGroupBox(QStringLiteral("已选项目"));
    (new QVBoxLayout(selectedGroup))->addWidget(selectedList);
    auto *availableGroup = new QGroupBox(QStringLiteral("可选项目"));
    (new QVBoxLayout(availableGroup))->addWidget(availableList);
    auto *btnAdd = ui::button(QStringLiteral("<<"), QStringLiteral("btnAdd"), nullptr, false);
    auto *btnDele = ui::button(QStringLiteral(">>"), QStringLiteral("btnDele"), nullptr, false);
    auto *btnPrin = ui::button(QStringLiteral("预览"), QStringLiteral("btnPrin"), nullptr, false);
    auto *btnExit = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit"), nullptr, false);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Hygl_Prin::btnAddClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Hygl_Prin::btnDeleClick);
    connect(btnPrin, &QPushButton::clicked, this, &TF_Hygl_Prin::btnPrinClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(btnAdd);
    middle->addWidget(btnDele);
    middle->addStretch();
    auto *lists = new QHBoxLayout;
    lists->addWidget(selectedGroup);
    lists->addLayout(middle);
    lists->addWidget(availableGroup);
    printGrid = ui::named(new ui::ListGrid, "printGrid");
    // Movable header sections let the operator reorder the printed columns by dragging.
    printGrid->view()->horizontalHeader()->setSectionsMovable(true);
    auto *gridGroup = new QGroupBox(QStringLiteral("可在下面修改打印宽度和排列顺序"));
    (new QVBoxLayout(gridGroup))->addWidget(printGrid);
    auto *layout = new QVBoxLayout(this);
    // The lists take two parts of the height and the grid three.
    layout->addLayout(lists, 2);
    layout->addWidget(gridGroup, 3);
    layout->addLayout(ui::buttonRow({btnPrin, btnExit}));
}

void TF_Hygl_Prin::prepare(const db::Statement &rows)
{
    rows_ = rows;
    // Both lists start from the defaults on every opening, so an earlier choice is not kept.
    fill(selectedList, defaultPrintSelected());
    fill(availableList, defaultPrintAvailable());
    // Every member column, in the lists' first order; rows that carry the
    // card type's key and the status number alone show their texts.
    QHash<QString, QString> typeNames;
    // If the card types cannot be read, the map stays empty, and rows carrying only a key show no
    // type name.
    ui::runAction(this, [&] { typeNames = cardTypeNames(); });
    QVector<ui::GridColumn> columns;
    // One grid column for each of the 22 items, selected defaults first, then available ones.
    for (const PrintItem &item : defaultPrintSelected() + defaultPrintAvailable()) {
        ui::GridColumn column{item.field, item.caption};
        if (isMoney(item.field)) column.kind = ui::ColumnKind::Decimal;
        if (item.field == QLatin1String("hy_jrrq") || item.field == QLatin1String("hy_kkrq")
            || item.field == QLatin1String("hy_dqrq")) {
            column.kind = ui::ColumnKind::Date;
            // The three date columns get a starting width of 96.
            column.width = 96;
        }
        if (isTypeOrStatus(item.field))
            column.rowText = [field = item.field, typeNames](const RowValue &row) {
                return typeOrStatusText(field, row, typeNames);
            };
        // All columns start hidden; setColumns shows the chosen ones.
        column.visible = false;
        columns << column;
    }
    QHeaderView *header = printGrid->view()->horizontalHeader();
    printGrid->setColumns(columns);
    // Sections dragged during an earlier opening are put back, so screen order matches item order
    // again.
    for (int logical = 0; logical < columns.size(); ++logical)
        header->moveSection(header->visualIndex(logical), logical);
    ui::runAction(this, [&] { printGrid->setQuery(rows.sql, rows.binds); });
    setColumns();
}

void TF_Hygl_Prin::setColumns()
{
    QSet<QString> chosen;
    for (const PrintItem &item : selectedItems()) chosen.insert(item.field);
    QHeaderView *header = printGrid->view()->horizontalHeader();
    const QVector<ui::GridColumn> columns = printGrid->columns();
    // The grid sets its columns' first widths again as it shows or hides
    // one: the widths the operator gave are kept.
    QVector<int> widths;
    for (int logical = 0; logical < columns.size(); ++logical)
        widths << (header->isSectionHidden(logical) ? 0 : header->sectionSize(logical));
    // The restore runs in the destructor, so it happens when the function returns, after all the
    // visibility changes below, on every path.
    struct KeepWidths {
        QHeaderView *header;
        const QVector<int> &widths;
        ~KeepWidths()
        {
            for (int logical = 0; logical < widths.size(); ++logical)
                if (widths.at(logical) > 0 && !header->isSectionHidden(logical))
                    header->resizeSection(logical, widths.at(logical));
        }
    } keep{header, widths};
    for (int logical = 0; logical < columns.size(); ++logical)
        if (!chosen.contains(columns.at(logical).field)) printGrid->setColumnVisible(columns.at(logical).field, false);
    for (const PrintItem &item : selectedItems()) {
        const int logical = int(std::find_if(columns.begin(), columns.end(),
                                             [&](const ui::GridColumn &c) { return c.field == item.field; })
                                - columns.begin());
        // A field with no grid column, or a column already shown, stays where it is; only newly
        // shown columns move.
        if (logical >= columns.size() || !header->isSectionHidden(logical)) continue;
        printGrid->setColumnVisible(item.field, true);
        // Each newly shown column goes to the right end, so items added together appear in list
        // order after those already shown.
        header->moveSection(header->visualIndex(logical), header->count() - 1);
    }
}

QVector<PrintItem> TF_Hygl_Prin::printedItems(QVector<int> *widths) const
{
    const QHeaderView *header = printGrid->view()->horizontalHeader();
    const QVector<ui::GridColumn> &columns = printGrid->columns();
    QVector<PrintItem> out;
    if (widths) widths->clear();
    // Walks the header in screen order, so the printout follows the operator's dragging and
    // widths.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // Hidden sections are skipped, so only the chosen columns print.
        if (logical < 0 || logical >= columns.size() || header->isSectionHidden(logical)) continue;
        out << PrintItem{columns.at(logical).caption, columns.at(logical).field};
        // Widths stay parallel to the returned items, one for each printed column.
        if (widths) *widths << header->sectionSize(logical);
    }
    return out;
}

void TF_Hygl_Prin::btnAddClick()
{
    moveTicked(availableList, selectedList);
    // The grid is brought in line after every move.
    setColumns();
}

void TF_Hygl_Prin::btnDeleClick()
{
    moveTicked(selectedList, availableList);
    setColumns();
}

QVector<PrintItem> TF_Hygl_Prin::selectedItems() const
{
    QVector<PrintItem> out;
    for (int i = 0; i < selectedList->count(); ++i)
        out << PrintItem{selectedList->item(i)->text(), selectedList->item(i)->data(Qt::UserRole).toString()};
    return out;
}

void TF_Hygl_Prin::btnPrinClick()
{
    QString html;
    bool any = false;
    if (!ui::runAction(this, [&] {
            // With no rows, the preview is skipped without a message; a failure inside runAction
            // also stops here.
            any = db::exists(rows_.sql, rows_.binds);
            QVector<int> widths;
            const QVector<PrintItem> items = printedItems(&widths);
            if (any) html = memberPrintHtml(rows_, items, widths);
        }))
        return;
    if (any) ui::ReportPreview::show(html, this);
}

void openMemberPrint(QWidget *parent, const db::Statement &rows)
{
    // One print dialog is kept and reused across calls; prepare resets it for the new rows.
    static QPointer<TF_Hygl_Prin> screen;
    TF_Hygl_Prin *dialog = ui::keptScreen(screen, parent);
    dialog->prepare(rows);
    dialog->exec();
}

}  // namespace members
