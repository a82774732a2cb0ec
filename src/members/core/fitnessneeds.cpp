/*
 * Lists fitness needs as key-text pairs ordered by js_sn.
 */
#include "members/core/fitnessneeds.h"

namespace members {

QList<db::KeyText> fitnessNeeds()
{
    return db::keyTexts(QStringLiteral("select js_sn,js_name from cy_jsxq order by js_sn"));
}

}  // namespace members
