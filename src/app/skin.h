#pragma once
#include <QString>
#include <QStringList>

namespace app {

// The skin names offered, in their order.
QStringList skinNames();
// Applies skinfiles/<name>.qss below the program folder over the Fusion
// style. False (look unchanged) when the file is missing or unreadable.
bool applySkin(const QString &name);
// The skin stored with the club, empty when none.
QString storedSkin();

}  // namespace app
