#pragma once
#include <QString>

namespace admin {

// True when the typed password is the one stored for that operator: the
// typed text is trimmed and cleaned as at login and checked against the
// stored hash, never put into the SQL text. An operator without a password
// unlocks with an empty box.
bool unlockPasswordMatches(const QString &operatorName, const QString &typed);

}  // namespace admin
