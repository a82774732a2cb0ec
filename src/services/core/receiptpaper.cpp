/*
 * Reads the receipt mode from the print settings: mode 1 gives 80 mm paper, any other value 58 mm.
 */
#include "services/core/receiptpaper.h"

#include "db/sql.h"

namespace services {

int receiptPaperWidthMm()
{
    const QVariant type = db::scalar(QStringLiteral("select pp_dyfs from cy_print"));
    return type.toInt() == 1 ? 80 : 58;
}

}  // namespace services
