#pragma once
#include <QString>

// Operator passwords are stored as Argon2id hashes of the cleaned typed text;
// an empty password stays empty (no password).
namespace db {

// The stored form of a typed password: empty for an empty one, else a hash of
// cleanInputLite(trimmed). Throws DbError when no hash can be made.
QString hashPassword(const QString &typed);
// True when the typed password matches the stored form. An empty stored
// password (NULL or '') matches only an empty typed one.
bool verifyPassword(const QString &stored, const QString &typed);
// True when the stored form is a password kept in clear (by an older file),
// which the next successful login replaces with its hash.
bool storedInClear(const QString &stored);

}  // namespace db
