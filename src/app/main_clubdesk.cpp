#include "app/core/instancelock.h"
#include "app/tf_loading.h"
#include "db/database.h"
#include "desk/tf_mainform.h"
#include "reports/reminderscreens.h"
#include "ui/messages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("clubdesk"));

    // One copy per PC; a second start ends silently.
    app::InstanceLock lock(QStringLiteral("vkjsfglxt"));
    if (!lock.acquired()) return 0;

    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qtTranslator);

    {
        app::TF_Loading loading;
        loading.exec();
    }

    desk::TF_MainForm mainForm;
    desk::TF_MainForm::loginReminder() = reports::remindAfterLogin;
    const QString path = db::defaultDatabasePath();
    const db::OpenResult opened = db::openDatabase(path);
    if (!opened.ok) {
        // Nothing can be done without the database: say which file it is and
        // what is wrong with it, and end (the file is left as it was).
        ui::showError(ui::openFailureText(path, opened));
        return 1;
    }
    if (!mainForm.start()) return 0;
    mainForm.firstActivation();
    return application.exec();
}
