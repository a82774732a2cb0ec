#include "app/connectionwatch.h"
#include "app/core/instancelock.h"
#include "db/database.h"
#include "db/routines.h"
#include "gate/tf_mainform.h"
#include "ui/messages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// The check-in terminal: no login, no operation log; it works on the
// console's database file.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("clubgate"));

    // One terminal per PC, beside the console (which holds its own lock).
    app::InstanceLock lock(QStringLiteral("vkjsfglxtmj"));
    if (!lock.acquired()) return 0;

    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qtTranslator);

    const QString path = db::defaultDatabasePath();
    const db::OpenResult opened = db::openDatabase(path);
    if (!opened.ok) {
        ui::showError(ui::openFailureText(path, opened));
        return 1;
    }
    gate::TF_MainForm mainForm;
    // On a server the terminal reconnects by itself and shows its state.
    app::watchServerConnection(&mainForm);
    try {
        if (const QString warning = db::exposedSettingsWarning(); !warning.isEmpty())
            db::writeLog(QStringLiteral("门禁终端"), warning);
    } catch (const db::DbError &) {
        // A warning that cannot be written does not stop the terminal.
    }
    mainForm.showMaximized();
    return application.exec();
}
