#include "Passwords.h"
#include "RadError.h"

#include <atomic>
#include <sodium.h>

namespace Passwords {
namespace {
std::atomic<quint64> verified { 0 };

void ensureInitialised()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw RadError(QStringLiteral("The password library could not be initialised."));
}
} // namespace

QString hash(const QString &password)
{
    ensureInitialised();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits: a log-in stays quick while the hash stays expensive to guess.
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw RadError(QStringLiteral("Out of memory while hashing a password."));
    return QString::fromLatin1(out);
}

quint64 verifications()
{
    return verified.load();
}

bool verify(const QString &storedHash, const QString &password)
{
    ensureInitialised();
    ++verified;
    const QByteArray h = storedHash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

QString generate(int length)
{
    ensureInitialised();
    static const char alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    for (int i = 0; i < length; ++i)
        out.append(QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]));
    return out;
}
QString decoyHash()
{
    return QStringLiteral(
        "$argon2id$v=19$m=65536,t=2,p=1$gNHTeneFvpi3XMfE1t3wkA$sj6qof4Lcu9V4EsJRgfYaCb7KN1i2D0uw8HjvB2Kskc");
}

} // namespace Passwords
