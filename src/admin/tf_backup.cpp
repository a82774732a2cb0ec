/*
 * Builds the backup-and-restore dialog. One tab saves the backup settings and copies the database
 * into the backup folder. The other tab copies a chosen backup file back. The mode set before
 * showing picks the tab that showEvent opens and resets, but OK acts on whichever tab is current,
 * so switching tabs by hand changes what OK does. Each copy reports pages to its progress bar
 * through showOn, and only a successful result fills the bar. After saving settings or restoring,
 * the session parameters and the backup schedule are updated so the program follows without a
 * restart.
 */
#include "admin/tf_backup.h"

#include "admin/core/backup.h"
#include "admin/screens.h"
#include "app/core/session.h"
#include "ui/action.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace admin {

namespace {

// The progress callback of a copy: the bar follows the pages copied. It
// is full only once the copy succeeded (complete()), never on a copy that
// failed at its last step.
CopyProgress showOn(QProgressBar *bar)
{
    // Reports pages copied so far against the total; a total of 0 is treated as 1 so the bar's
    // range is never empty.
    return [bar](int done, int total) {
        const int whole = qMax(total, 1);
        bar->setRange(0, whole);
        // Capped one short of the end: with 10 of 10 pages done, whole is 10 and the bar shows 9
        // until complete() runs after the result has been checked.
        bar->setValue(qMin(done, whole - 1));
    };
}

// Jumps to the maximum set by the last progress call, or to 100 when no page was ever reported.
void complete(QProgressBar *bar) { bar->setValue(bar->maximum()); }

}  // namespace

TF_Backup::TF_Backup(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Backup"));
    setWindowTitle(QStringLiteral("备份/恢复数据库"));
    setModal(true);
    resize(560, 300);

    cxPage = ui::named(new QTabWidget(this), "cxPage");

    // Page 1: backup folder, automatic backup, backup on exit.
    cxTab1 = ui::named(new QWidget, "cxTab1");
    tPath = ui::named(new QLineEdit(cxTab1), "tPath");
    btnBack = ui::named(new QToolButton(cxTab1), "btnBack");
    btnBack->setText(QStringLiteral("..."));
    chkAuto = ui::named(new QCheckBox(QStringLiteral("自动备份"), cxTab1), "chkAuto");
    tsj = ui::named(new QSpinBox(cxTab1), "tsj");
    // The interval is whole hours from 1 to 24; stored values outside this range are clamped when
    // loaded.
    tsj->setRange(1, 24);
    tsj->setValue(1);
    chkExit = ui::named(new QCheckBox(QStringLiteral("系统退出时自动备份"), cxTab1), "chkExit");
    pbBackup = ui::named(new QProgressBar(cxTab1), "pbBackup");
    imgInfo = ui::named(new QToolButton(cxTab1), "imgInfo");
    imgInfo->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    imgInfo->setToolTip(QStringLiteral("说明"));
    imgInfo->setAutoRaise(true);

    auto *page1 = new QGridLayout(cxTab1);
    page1->addWidget(new QLabel(QStringLiteral("备份路径：")), 0, 0);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(tPath, 1);
    pathRow->addWidget(btnBack);
    page1->addLayout(pathRow, 0, 1, 1, 3);
    auto *autoRow = new QHBoxLayout;
    autoRow->addWidget(chkAuto);
    autoRow->addSpacing(16);
    autoRow->addWidget(new QLabel(QStringLiteral("每隔")));
    autoRow->addWidget(tsj);
    autoRow->addWidget(new QLabel(QStringLiteral("小时备份一次")));
    autoRow->addWidget(imgInfo);
    autoRow->addStretch(1);
    page1->addLayout(autoRow, 1, 1, 1, 3);
    page1->addWidget(chkExit, 2, 1, 1, 3);
    page1->addWidget(new QLabel(QStringLiteral("备份进度：")), 3, 0);
    page1->addWidget(pbBackup, 3, 1, 1, 3);
    page1->setRowStretch(4, 1);

    // Page 2: the file to restore.
    cxTab2 = ui::named(new QWidget, "cxTab2");
    tPath1 = ui::named(new QLineEdit(cxTab2), "tPath1");
    btnRestore = ui::named(new QToolButton(cxTab2), "btnRestore");
    btnRestore->setText(QStringLiteral("..."));
    pbRestore = ui::named(new QProgressBar(cxTab2), "pbRestore");
    auto *page2 = new QGridLayout(cxTab2);
    page2->addWidget(new QLabel(QStringLiteral("恢复文件：")), 0, 0);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(tPath1, 1);
    fileRow->addWidget(btnRestore);
    page2->addLayout(fileRow, 0, 1);
    page2->addWidget(new QLabel(QStringLiteral("恢复进度：")), 1, 0);
    page2->addWidget(pbRestore, 1, 1);
    auto *restoreNote = new QLabel(
        QStringLiteral("恢复会用所选备份替换全部数据（所有前台的操作都会被覆盖）；恢复前，当前数据会先备份到备份路径中。"),
        cxTab2);
    restoreNote->setWordWrap(true);
    page2->addWidget(restoreNote, 2, 0, 1, 2);
    page2->setRowStretch(3, 1);

    cxPage->addTab(cxTab1, QStringLiteral("备份数据"));
    cxPage->addTab(cxTab2, QStringLiteral("恢复数据"));

    // The explanation of the automatic backup, over the pages.
    RzPanel_Msg = ui::named(new QFrame(this), "RzPanel_Msg");
    RzPanel_Msg->setFrameShape(QFrame::Box);
    auto *msgTitle = new QLabel(QStringLiteral("说明："), RzPanel_Msg);
    auto *msgText = ui::named(
        new QLabel(QStringLiteral("          自动进行备份的“时间间隔”是指软件持续运行的时间(即，每次打开\n"
                                  "到第一次关闭)。比如设置为“每隔1小时备份一次”，那么软件打开后开始\n"
                                  "计时，计够一个小时，就会自动备份一次数据。如果中间重新打开软件，\n"
                                  "将会重新从零开始计时。"),
                   RzPanel_Msg),
        "lMsg");
    auto *btnMsgClose = ui::button(QStringLiteral("关闭(Esc)"), QStringLiteral("btnMsgClose"), RzPanel_Msg, false);
    auto *msgLayout = new QVBoxLayout(RzPanel_Msg);
    msgLayout->addWidget(msgTitle);
    msgLayout->addWidget(msgText);
    msgLayout->addLayout(ui::buttonRow({btnMsgClose}));
    // Hidden until the information button is clicked; showEvent hides it again on every showing.
    RzPanel_Msg->hide();

    btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxPage, 1);
    layout->addWidget(RzPanel_Msg);
    layout->addLayout(ui::buttonRow({btnOK, btnExit}));

    // The interval box is usable only while automatic backup is ticked. activateBackupPage also
    // sets this state directly, because setChecked emits nothing when the state does not change.
    connect(chkAuto, &QCheckBox::toggled, tsj, &QWidget::setEnabled);
    connect(btnBack, &QToolButton::clicked, this, &TF_Backup::chooseFolder);
    connect(btnRestore, &QToolButton::clicked, this, &TF_Backup::chooseFile);
    connect(imgInfo, &QToolButton::clicked, this, [this] { showExplanation(true); });
    connect(btnMsgClose, &QPushButton::clicked, this, [this] { showExplanation(false); });
    // Changing to the restore tab by hand clears the file and its progress, the same reset that
    // showEvent does in restore mode.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1) resetRestorePage();
    });
    connect(btnOK, &QPushButton::clicked, this, &TF_Backup::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Backup::setMode(const QString &newMode) { mode = newMode; }

void TF_Backup::showEvent(QShowEvent *event)
{
    showExplanation(false);
    // Any mode other than "restore", including the default "backup", opens and reloads the backup
    // tab.
    if (mode == QLatin1String("restore")) {
        cxPage->setCurrentWidget(cxTab2);
        resetRestorePage();
    } else {
        cxPage->setCurrentWidget(cxTab1);
        activateBackupPage();
    }
    ui::BaseDialog::showEvent(event);
}

void TF_Backup::activateBackupPage()
{
    // Fields are reset before loading, so when loading the settings fails the tab shows defaults
    // instead of the previous showing's values.
    tPath->clear();
    chkAuto->setChecked(false);
    chkExit->setChecked(false);
    tsj->setValue(1);
    tsj->setEnabled(false);
    pbBackup->setRange(0, 100);
    pbBackup->setValue(0);
    BackupSettings settings;
    if (!ui::runAction(this, [&settings] { settings = loadBackupSettings(); })) return;
    tPath->setText(settings.path);
    chkAuto->setChecked(settings.autoBackup);
    chkExit->setChecked(settings.onExit);
    // A stored interval of 0 shows as 1, and 30 shows as 24.
    tsj->setValue(qBound(1, settings.hours, 24));
    tsj->setEnabled(settings.autoBackup);
}

void TF_Backup::resetRestorePage()
{
    pbRestore->setRange(0, 100);
    pbRestore->setValue(0);
    tPath1->clear();
}

void TF_Backup::showExplanation(bool shown) { RzPanel_Msg->setVisible(shown); }

void TF_Backup::keyPressEvent(QKeyEvent *event)
{
    // Esc first closes the explanation when it is open.
    if (event->key() == Qt::Key_Escape && RzPanel_Msg->isVisible()) {
        showExplanation(false);
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

void TF_Backup::chooseFolder()
{
    // The chooser starts in the folder currently typed; cancelling returns an empty string and
    // leaves the field unchanged.
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("选择备份目录"), tPath->text());
    if (!folder.isEmpty()) tPath->setText(QDir::toNativeSeparators(folder));
}

void TF_Backup::chooseFile()
{
    QString folder;
    // The result is ignored: if the settings cannot be read, the folder stays empty and the file
    // chooser opens at its default place.
    ui::runAction(this, [&folder] { folder = loadBackupSettings().path; });
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("选择恢复文件"), folder,
                                                      QStringLiteral("备份文件 (*.DAT);;所有文件 (*)"));
    if (!file.isEmpty()) tPath1->setText(QDir::toNativeSeparators(file));
}

void TF_Backup::btnOKClick()
{
    // OK acts on the visible tab, not on the mode the dialog was opened with.
    if (cxPage->currentWidget() == cxTab2) runRestore();
    else runBackup();
}

void TF_Backup::runBackup()
{
    BackupSettings settings;
    settings.path = tPath->text().trimmed();
    settings.autoBackup = chkAuto->isChecked();
    settings.hours = tsj->value();
    settings.onExit = chkExit->isChecked();
    // Settings are saved before any copying, so a copy that fails afterwards still leaves the new
    // settings stored; a failed save copies nothing.
    if (!ui::runAction(this, [&settings] { return saveBackupSettings(settings); })) return;

    // The run-time values and the main window's timer follow at once.
    app::Session &s = app::session();
    // The session keeps these flags as the strings "1" and "0", and runRestore reads them back the
    // same way.
    s.params.back_exit = settings.onExit ? QStringLiteral("1") : QStringLiteral("0");
    s.params.back_auto = settings.autoBackup ? QStringLiteral("1") : QStringLiteral("0");
    s.params.back_sj = settings.hours;
    backupScheduleChanged(settings.autoBackup, settings.hours);

    // Reset to 0 of 100 so that a failure before any page is reported leaves an empty bar.
    pbBackup->setRange(0, 100);
    pbBackup->setValue(0);
    CopyResult result;
    // There are two ways to stop: runAction reports a failure, or the copy returns a result whose
    // error text is then shown.
    if (!ui::runAction(this, [&] { result = backupDatabase(settings.path, showOn(pbBackup)); })) return;
    if (!result.ok()) {
        ui::showError(QStringLiteral("备份失败：") + result.error, this);
        return;
    }
    complete(pbBackup);
    ui::showInfo(QStringLiteral("备份完成！"), this);
}

void TF_Backup::runRestore()
{
    // Only emptiness is checked here.
    const QString file = tPath1->text().trimmed();
    if (file.isEmpty()) {
        ui::showInfo(QStringLiteral("恢复路径必须填写！"), this);
        return;
    }
    // The file is checked once, by the restore itself.
    if (!ui::askYesNo(QStringLiteral("恢复会用所选备份替换全部数据，所有前台在备份之后的操作都会丢失。\n"
                                     "恢复前，当前数据会先备份到备份路径中。\n是否恢复？"),
                      this))
        return;

    pbRestore->setRange(0, 100);
    pbRestore->setValue(0);
    CopyResult result;
    QString folder;
    // The backup folder is read inside the same action as the restore, so failing to read it also
    // skips the restore.
    const bool ran = ui::runAction(this, [&] {
        folder = loadBackupSettings().path;
        result = restoreDatabase(file, folder, showOn(pbRestore));
    });
    if (!ran) return;
    if (!result.ok()) {
        ui::showError(result.error, this);
        return;
    }
    complete(pbRestore);
    // The restored data brings its own parameters and settings.
    ui::runAction(this, [] {
        app::loadParameters();
        app::writeLog(QStringLiteral("恢复数据库"));
    });
    // Must come after loadParameters, so the schedule uses the restored flag and interval rather
    // than the values from before the restore.
    backupScheduleChanged(app::session().params.back_auto == QLatin1String("1"), app::session().params.back_sj);
    ui::showInfo(QStringLiteral("恢复完成！"), this);
}

}  // namespace admin
