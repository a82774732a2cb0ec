/*
 * Finds skin style sheets by name in the skinfiles folder next to the executable and applies them.
 * The stored name is read and written through skinstore.
 */
#include "app/skin.h"

#include "app/core/skinstore.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

namespace app {

QStringList skinNames()
{
    // A fixed list. Nothing here checks that each name has a .qss file, and applySkin returns
    // false for a name without one.
    return {QStringLiteral("Black"), QStringLiteral("Blue"), QStringLiteral("Caramel"), QStringLiteral("Coffee"),
            QStringLiteral("DarkRoom"), QStringLiteral("DarkSide"), QStringLiteral("Foggy"),
            QStringLiteral("GlassOceans"), QStringLiteral("iMaginary"), QStringLiteral("Lilian"),
            QStringLiteral("LiquidSky"), QStringLiteral("LondonLiquidSky"), QStringLiteral("McSkin"),
            QStringLiteral("MoneyTwins"), QStringLiteral("Office2007Black"), QStringLiteral("Office2007Blue"),
            QStringLiteral("Office2007Green"), QStringLiteral("Office2007Pink"), QStringLiteral("Office2007Silver"),
            QStringLiteral("Office2010Black"), QStringLiteral("Office2010Blue"), QStringLiteral("Office2010Silver"),
            QStringLiteral("Pumpkin"), QStringLiteral("Seven"), QStringLiteral("Sharp"), QStringLiteral("Silver"),
            QStringLiteral("SpringTime"), QStringLiteral("Stardust"), QStringLiteral("Summer2008")};
}

bool applySkin(const QString &name)
{
    QFile file(QApplication::applicationDirPath() + QStringLiteral("/skinfiles/") + name + QStringLiteral(".qss"));
    // The empty-name test comes before open, so the empty name storedSkin gives when nothing is
    // stored leaves the look unchanged.
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
    const QString sheet = QString::fromUtf8(file.readAll());
    // The cast fails when the running application is not a QApplication; the sheet is then read,
    // but no style or sheet is set.
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // Fusion is set first so that every sheet draws over the same base style on every
        // platform.
        application->setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        application->setStyleSheet(sheet);
    }
    return true;
}

QString storedSkin() { return loadSkinName(); }

bool applyStoredSkin() { return applySkin(storedSkin()); }

void storeSkin(const QString &name) { storeSkinName(name); }

}  // namespace app
