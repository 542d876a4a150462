/*
 * Hashes and checks passwords through libsodium at one process-wide cost. hash() and needsRehash()
 * both read that cost through limitsOf(), so a fresh hash does not ask to be made again until the
 * cost changes. Each function that calls libsodium initialises it first.
 */
#include "Passwords.h"
#include "RadError.h"

#include <atomic>
#include <sodium.h>

namespace Passwords {
namespace {
std::atomic<quint64> verified { 0 };
std::atomic<Cost> current { Cost::Normal };

struct Limits
{
    unsigned long long ops;
    size_t memory;
};

// Argon2id at OWASP's recommended minimum (19 MiB, two passes): one check takes some 50 ms on a
// workstation, a log-in stays quick, and a guess stays dear. Hashes made with other costs are
// still verified with their own and made again at the next log-in (see needsRehash).
Limits limitsOf(Cost cost)
{
    if (cost == Cost::Lowest)
        return { crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN };
    return { 2, size_t(19) * 1024 * 1024 };
}

void ensureInitialised()
{
    // sodium_init answers 1 when the library was already initialised, hence the test for 0 or
    // more. The static keeps the outcome, so a failure throws again at each later call.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw RadError(QStringLiteral("The password library could not be initialised."));
}
} // namespace

void setCost(Cost cost)
{
    current = cost;
}

QString hash(const QString &password)
{
    return hash(password, current);
}

QString hash(const QString &password, Cost cost)
{
    ensureInitialised();
    const QByteArray utf8 = password.toUtf8();
    const Limits limits = limitsOf(cost);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), limits.ops, limits.memory) != 0)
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
    // A stored hash must leave room for its terminating zero within crypto_pwhash_STRBYTES; an
    // empty or longer one is refused without hashing.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

bool needsRehash(const QString &storedHash)
{
    ensureInitialised();
    const QByteArray h = storedHash.toLatin1();
    const Limits limits = limitsOf(current);
    // Only 1 means other costs; a string libsodium cannot parse answers -1 and is not reported.
    return h.size() < crypto_pwhash_STRBYTES
        && crypto_pwhash_str_needs_rehash(h.constData(), limits.ops, limits.memory) == 1;
}

QString generate(int length)
{
    ensureInitialised();
    // Leaves out l, I, O, 0 and 1, which are easily misread; 57 characters remain, so the draw
    // below gives 0 to 56, evenly spread.
    static const char alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    for (int i = 0; i < length; ++i)
        out.append(QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]));
    return out;
}
QString decoyHash()
{
    // The fixed text below must keep the costs of limitsOf(): 19 MiB is m=19456 in KiB, with t=2
    // passes. At the lowest cost a hash is made once and kept.
    if (current == Cost::Lowest) {
        static const QString lowest = hash(generate(), Cost::Lowest);
        return lowest;
    }
    return QStringLiteral(
        "$argon2id$v=19$m=19456,t=2,p=1$+1XhD4iIAyrgI+bdYwyf2g$QmOUt7BM4yI+ieHjuy4pPDIpqrZHvSjiBYI4gJ4/prs");
}

} // namespace Passwords
