#pragma once
#include <QString>

namespace app {

// The skin name stored with the club (cy_skin), empty when there is none or
// it cannot be read: the program then keeps its plain look.
QString loadSkinName();

// Stores the skin in use; a database without a cy_skin row gets one.
void storeSkinName(const QString &name);

}  // namespace app
