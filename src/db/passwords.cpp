#include "db/passwords.h"

#include "db/routines.h"
#include "db/sql.h"

#include <sodium.h>

namespace db {
namespace {

QByteArray cleaned(const QString &typed) { return cleanInputLite(typed.trimmed()).toUtf8(); }

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

QString hashPassword(const QString &typed)
{
    const QByteArray plain = cleaned(typed);
    if (plain.isEmpty()) return QString();
    // An empty result would mean "no password": a failure must not store it.
    if (!sodiumReady()) throw DbError(QStringLiteral("密码加密组件无法初始化！"));
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, plain.constData(), quint64(plain.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw DbError(QStringLiteral("内存不足，无法加密密码！"));
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &stored, const QString &typed)
{
    const QByteArray plain = cleaned(typed);
    if (stored.isEmpty()) return plain.isEmpty();
    if (storedInClear(stored)) {
        // A password kept in clear by an older file: compared as stored.
        return stored.toUtf8() == plain;
    }
    if (!sodiumReady()) return false;
    const QByteArray hash = stored.toLatin1();
    return crypto_pwhash_str_verify(hash.constData(), plain.constData(), quint64(plain.size())) == 0;
}

bool storedInClear(const QString &stored) { return !stored.isEmpty() && !stored.startsWith(QLatin1String("$argon2")); }

}  // namespace db
