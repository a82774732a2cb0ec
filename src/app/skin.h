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
// Applies the skin stored with the club (the console and the check-in
// terminal call it before their first window shows). False when none is
// stored or its file cannot be read: the plain look stays.
bool applyStoredSkin();
// Stores the name as the skin in use (the row is added when missing).
void storeSkin(const QString &name);

}  // namespace app
