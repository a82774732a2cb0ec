/*
 * Imports members from a workbook through a three-page wizard on a stacked widget: page 0 picks
 * the card type, page 1 opens a file and maps its columns to member fields, and page 2 picks rows
 * and imports them. State passes from page to page through sheet_ (the workbook read), mapping_
 * (column to field), preview_ (one entry per data row with its selected flag) and summary_ (the
 * outcome of the last import). Each forward button builds the next page's state from the current
 * one, so the calls run in the order prepare, btnNext3Click, openFile, btnNext4Click,
 * btnImportClick. Work that can fail goes through ui::runAction, and when it fails the wizard does
 * not move on.
 */
#include "members/tf_hygl_import.h"

#include "members/core/cardtypes.h"

#include "db/clock.h"
#include "ui/action.h"
#include "ui/keyedcombo.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace members {

namespace {

// Group titles are rebuilt from these captions with a count appended, so prepare can restore them
// exactly.
const QString fieldsCaption = QStringLiteral("请选择要导入的字段");
const QString rowsCaption = QStringLiteral("选择要导入的 会员资料");

// The template workbook beside the program.
QString templatePath()
{
    // Resolved next to the executable rather than the working directory; the link opens it with
    // the system's handler for that file type.
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("模板文件/会员信息模板.xls"));
}

QTableWidget *grid(const QStringList &captions, const char *name)
{
    // Starts with no rows; showMapping or showPreview adds them. Whole-row selection and a hidden
    // row header suit a list with a tick column.
    auto *table = ui::named(new QTableWidget(0, captions.size()), name);
    table->setHorizontalHeaderLabels(captions);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    return table;
}

QTableWidgetItem *tick(bool on)
{
    auto *item = new QTableWidgetItem;
    // Checkable but not editable, so a click only toggles the tick and fires itemChanged for
    // column 0.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
}

QTableWidgetItem *readOnly(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Has no ItemIsEditable flag, so header names and status text cannot be typed over.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

TF_Hygl_Import::TF_Hygl_Import(QWidget *parent) : ui::BaseDialog(parent)
{
    setWindowTitle(QStringLiteral("导入会员信息"));
    resize(640, 480);
    // Page indexes used throughout: 0 card type, 1 field mapping, 2 rows.
    pages = new QStackedWidget;

    // Step 1: the card type of every imported member.
    auto *typePage = new QWidget;
    auto *typeGroup = new QGroupBox(QStringLiteral("请选择会员类型"));
    comHyklx = ui::named(new QComboBox, "comHyklx");
    auto *typeRow = new QHBoxLayout(typeGroup);
    typeRow->addWidget(new QLabel(QStringLiteral("会员类型：")));
    typeRow->addWidget(comHyklx, 1);
    auto *btnNext3 = ui::button(QStringLiteral("下一步"), QStringLiteral("btnNext3"));
    auto *btnCancel = ui::button(QStringLiteral("取消"), QStringLiteral("btnCancel"));
    auto *typeLayout = new QVBoxLayout(typePage);
    typeLayout->addWidget(typeGroup);
    typeLayout->addStretch();
    typeLayout->addLayout(ui::buttonRow({btnNext3, btnCancel}));
    connect(btnNext3, &QPushButton::clicked, this, &TF_Hygl_Import::btnNext3Click);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Step 2: the workbook and the mapping of its columns.
    auto *fieldPage = new QWidget;
    fieldsGroup = new QGroupBox(fieldsCaption);
    fieldGrid = grid({QString(), QStringLiteral("Excel文件的字段"), QStringLiteral("数据库的字段")}, "fieldGrid");
    fieldGrid->setColumnWidth(0, 30);
    fieldGrid->setColumnWidth(1, 200);
    auto *link = ui::named(new QLabel(QStringLiteral("<a href=\"#\">软件提供的Excel模板</a>")), "lblTemplate");
    connect(link, &QLabel::linkActivated, this,
            [] { QDesktopServices::openUrl(QUrl::fromLocalFile(templatePath())); });
    chkAutoBH = ui::named(new QCheckBox(QStringLiteral("自动编号")), "chkAutoBH");
    auto *fieldLayout = new QVBoxLayout(fieldsGroup);
    fieldLayout->addWidget(link);
    fieldLayout->addWidget(fieldGrid);
    fieldLayout->addWidget(chkAutoBH);
    btnOpen = ui::button(QStringLiteral("打开文件"), QStringLiteral("btnOpen"));
    btnNext4 = ui::button(QStringLiteral("下一步"), QStringLiteral("btnNext4"));
    auto *btnBack2 = ui::button(QStringLiteral("上一步"), QStringLiteral("btnBack2"));
    auto *btnCancel2 = ui::button(QStringLiteral("取消"), QStringLiteral("btnCancel2"));
    auto *fieldPageLayout = new QVBoxLayout(fieldPage);
    fieldPageLayout->addWidget(fieldsGroup);
    fieldPageLayout->addLayout(ui::buttonRow({btnOpen, btnBack2, btnNext4, btnCancel2}));
    connect(btnOpen, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("打开文件"), QString(),
            QStringLiteral("会员名单 (*.xls *.xlsx *.csv);;Excel 97-2003 (*.xls);;Excel (*.xlsx);;CSV (*.csv)"));
        if (!path.isEmpty()) openFile(path);
    });
    connect(btnNext4, &QPushButton::clicked, this, &TF_Hygl_Import::btnNext4Click);
    connect(btnBack2, &QPushButton::clicked, this, [this] { pages->setCurrentIndex(0); });
    connect(btnCancel2, &QPushButton::clicked, this, &QDialog::reject);
    // Ticking a column moves to its member column; unticking drops the mapping.
    connect(fieldGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // Only the tick column matters; the field combo in column 2 is a cell widget, not an item,
        // so it sends no itemChanged.
        if (item->column() != 0) return;
        auto *choice = qobject_cast<QComboBox *>(fieldGrid->cellWidget(item->row(), 2));
        if (!choice) return;
        const bool on = item->checkState() == Qt::Checked;
        choice->setEnabled(on);
        // Index 0 is the blank entry that showMapping puts first, so unticking clears the field,
        // and mappingFromGrid then counts the row as not selected.
        if (!on) choice->setCurrentIndex(0);
        else choice->setFocus();
    });

    // Step 3: the rows to import.
    auto *rowPage = new QWidget;
    rowsGroup = new QGroupBox(rowsCaption);
    dataGrid = grid({QString(), QStringLiteral("会员编号"), QStringLiteral("导入状态")}, "dataGrid");
    dataGrid->setColumnWidth(0, 30);
    dataGrid->setColumnWidth(1, 240);
    chkAll = ui::named(new QCheckBox(QStringLiteral("全选")), "chkAll");
    chkName = ui::named(new QCheckBox(QStringLiteral("会员名称不允许重复")), "chkName");
    progress = ui::named(new QProgressBar, "progress");
    progress->setFormat(QStringLiteral("%v / %m"));
    progress->hide();
    auto *rowLayout = new QVBoxLayout(rowsGroup);
    rowLayout->addWidget(dataGrid);
    auto *ticks = new QHBoxLayout;
    ticks->addWidget(chkAll);
    ticks->addWidget(chkName);
    ticks->addStretch();
    rowLayout->addLayout(ticks);
    rowLayout->addWidget(progress);
    auto *btnBack3 = ui::button(QStringLiteral("上一步"), QStringLiteral("btnBack3"));
    btnImport = ui::button(QStringLiteral("导入"), QStringLiteral("btnImport"));
    auto *btnCancel3 = ui::button(QStringLiteral("取消"), QStringLiteral("btnCancel3"));
    auto *rowPageLayout = new QVBoxLayout(rowPage);
    rowPageLayout->addWidget(rowsGroup);
    rowPageLayout->addLayout(ui::buttonRow({btnBack3, btnImport, btnCancel3}));
    connect(btnBack3, &QPushButton::clicked, this, [this] { pages->setCurrentIndex(1); });
    connect(btnImport, &QPushButton::clicked, this, &TF_Hygl_Import::btnImportClick);
    connect(btnCancel3, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkAll, &QCheckBox::clicked, this, &TF_Hygl_Import::chkAllClick);
    connect(dataGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // Ignores other columns, and rows beyond preview_ in case the grid and the list differ in
        // length.
        if (item->column() != 0 || item->row() >= preview_.size()) return;
        const bool on = item->checkState() == Qt::Checked;
        // Returns when the tick already agrees with preview_, so only a real change reaches
        // setPreviewSelected.
        if (preview_[item->row()].selected == on) return;
        preview_[item->row()].selected = on;
        ui::runAction(this, [&] { setPreviewSelected(item->row(), on); });
    });

    pages->addWidget(typePage);
    pages->addWidget(fieldPage);
    pages->addWidget(rowPage);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
}

void TF_Hygl_Import::prepare()
{
    pages->setCurrentIndex(0);
    // Resets all wizard state, so a reused dialog carries no earlier file, mapping or rows into
    // the next import.
    sheet_ = Sheet();
    mapping_.clear();
    preview_.clear();
    fieldGrid->setRowCount(0);
    dataGrid->setRowCount(0);
    fieldsGroup->setTitle(fieldsCaption);
    rowsGroup->setTitle(rowsCaption);
    // Step 2 cannot move on until a file has been read; openFile enables this button.
    btnNext4->setEnabled(false);
    chkAutoBH->setChecked(true);
    chkAll->setChecked(true);
    btnImport->setEnabled(true);
    progress->hide();
    // Fills the type list and clears any stored mapping; the reset continues whether or not this
    // action succeeds.
    ui::runAction(this, [&] {
        ui::fillComboKeyed(comHyklx, cardTypeItems());
        clearMapping();
    });
    if (comHyklx->count() > 0) comHyklx->setCurrentIndex(0);
}

void TF_Hygl_Import::btnNext3Click()
{
    // The stored mapping is cleared before the field grid is emptied; if that fails, the wizard
    // stays on step 1.
    if (!ui::runAction(this, [] { clearMapping(); })) return;
    fieldGrid->setRowCount(0);
    pages->setCurrentIndex(1);
}

bool TF_Hygl_Import::openFile(const QString &path)
{
    // A non-empty error means the read failed: the message is shown and the previous sheet and
    // mapping are kept.
    const SheetResult read = readSheet(path);
    if (!read.error.isEmpty()) {
        ui::showInfo(read.error, this);
        return false;
    }
    QList<ImportMapping> mapping;
    // The mapping is built into a local first, so sheet_ and mapping_ change together or not at
    // all.
    if (!ui::runAction(this, [&] { mapping = mapHeaders(read.sheet.headers); })) return false;
    sheet_ = read.sheet;
    mapping_ = mapping;
    // Example: a workbook with 12 header columns shows the caption followed by （共12个字段）.
    fieldsGroup->setTitle(fieldsCaption + QStringLiteral("（共%1个字段）").arg(sheet_.headers.size()));
    showMapping();
    btnNext4->setEnabled(true);
    pages->setCurrentIndex(1);
    return true;
}

void TF_Hygl_Import::showMapping()
{
    QList<std::pair<QString, QString>> fields;
    ui::runAction(this, [&] { fields = importFields(); });
    // Blocks itemChanged while ticks are created, so setting each row's check state does not run
    // the enable/reset handler.
    const QSignalBlocker blocker(fieldGrid);
    fieldGrid->setRowCount(mapping_.size());
    for (int row = 0; row < mapping_.size(); ++row) {
        const ImportMapping &m = mapping_.at(row);
        fieldGrid->setItem(row, 0, tick(m.selected));
        fieldGrid->setItem(row, 1, readOnly(m.header));
        auto *choice = new QComboBox;
        // The blank first entry, with empty data, stands for no field; each later entry shows a
        // field's caption and holds its key as data.
        choice->addItem(QString(), QString());
        for (const auto &field : fields) choice->addItem(field.second, field.first);
        // findData returns -1 when the suggested field is not in the list, and qMax turns that
        // into the blank entry. Example: a header mapped to a field that importFields does not
        // return shows blank.
        choice->setCurrentIndex(qMax(0, choice->findData(m.field)));
        // Matches the tick handler: the field can be chosen only while its row is ticked.
        choice->setEnabled(m.selected);
        fieldGrid->setCellWidget(row, 2, choice);
    }
}

QList<ImportMapping> TF_Hygl_Import::mappingFromGrid() const
{
    QList<ImportMapping> mapping;
    for (int row = 0; row < fieldGrid->rowCount(); ++row) {
        ImportMapping m;
        // Reads the items that showMapping created for every row; column 1 holds the workbook's
        // column name.
        m.header = fieldGrid->item(row, 1)->text();
        m.selected = fieldGrid->item(row, 0)->checkState() == Qt::Checked;
        const auto *choice = qobject_cast<QComboBox *>(fieldGrid->cellWidget(row, 2));
        m.field = choice ? choice->currentData().toString() : QString();
        // A ticked row left on the blank entry counts as not selected, so only rows that have a
        // field reach mappedColumns.
        if (m.field.isEmpty()) m.selected = false;
        mapping << m;
    }
    return mapping;
}

void TF_Hygl_Import::btnNext4Click()
{
    // mapping_ takes the grid's state before the action runs, so it changes even when storing or
    // previewing fails.
    mapping_ = mappingFromGrid();
    const QHash<QString, int> columns = mappedColumns(mapping_);
    QVector<PreviewRow> preview;
    if (!ui::runAction(this, [&] {
            storeMapping(mapping_);
            // The 全选 box gives every preview row its starting selection, and 自动编号 is handed on to
            // buildPreview.
            preview = buildPreview(sheet_, columns, chkAutoBH->isChecked(), chkAll->isChecked());
        }))
        return;
    preview_ = preview;
    rowsGroup->setTitle(rowsCaption + QStringLiteral("（共%1条记录）").arg(preview_.size()));
    showPreview();
    pages->setCurrentIndex(2);
}

void TF_Hygl_Import::showPreview()
{
    // Blocking signals stops each new tick from calling setPreviewSelected, and switching updates
    // off avoids a repaint for every row of a long list.
    const QSignalBlocker blocker(dataGrid);
    dataGrid->setUpdatesEnabled(false);
    dataGrid->setRowCount(preview_.size());
    for (int row = 0; row < preview_.size(); ++row) {
        dataGrid->setItem(row, 0, tick(preview_.at(row).selected));
        dataGrid->setItem(row, 1, readOnly(preview_.at(row).text));
        // The status column starts blank; btnImportClick fills it from the import outcomes.
        dataGrid->setItem(row, 2, readOnly(QString()));
    }
    dataGrid->setUpdatesEnabled(true);
}

void TF_Hygl_Import::chkAllClick(bool on)
{
    // preview_ is set first so that showPreview draws the new ticks; setAllPreviewSelected stores
    // the choice.
    for (PreviewRow &p : preview_) p.selected = on;
    ui::runAction(this, [&] { setAllPreviewSelected(on); });
    // Unticking 全选 disables import until it is ticked again or prepare runs.
    btnImport->setEnabled(on);
    showPreview();
}

void TF_Hygl_Import::btnImportClick()
{
    // An empty preview means the file held no data rows.
    if (preview_.isEmpty()) {
        ui::showInfo(QStringLiteral("模板中没有数据，不能进行导入操作！"), this);
        return;
    }
    ImportRequest request;
    // The import uses the key of the card type chosen on step 1.
    request.cardType = ui::comboKey(comHyklx, comHyklx->currentIndex());
    request.autoNumber = chkAutoBH->isChecked();
    request.uniqueNames = chkName->isChecked();
    request.today = db::Clock::today();
    progress->setRange(0, preview_.size());
    progress->setValue(0);
    progress->show();
    btnImport->setEnabled(false);
    // The progress callback redraws only every 50 rows and on the last one. Example: 120 rows move
    // the bar at 50, 100 and 120. processEvents excludes user input, so the bar repaints while
    // clicks and keys wait.
    const auto step = [this](int done, int total) {
        if (done % 50 != 0 && done != total) return;
        progress->setValue(done);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const bool ran = ui::runAction(this, [&] {
        // The columns are rebuilt from mapping_ as btnNext4Click left it; summary_ is kept so
        // summary() can report it after the dialog closes.
        summary_ = importMembers(sheet_, mappedColumns(mapping_), preview_, request, step);
    });
    // Whether or not the import ran, the button goes back to the state 全选 gives it.
    btnImport->setEnabled(chkAll->isChecked());
    if (!ran) return;
    {
        const QSignalBlocker blocker(dataGrid);
        // Writes each outcome's status beside its row, bounded by both the outcome count and the
        // grid's row count, with signals blocked while writing.
        for (int row = 0; row < summary_.outcomes.size() && row < dataGrid->rowCount(); ++row)
            dataGrid->item(row, 2)->setText(summary_.outcomes.at(row).status);
    }
    ui::showInfo(summary_.text(), this);
    accept();
}

}  // namespace members
