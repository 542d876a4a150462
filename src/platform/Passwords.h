#pragma once

#include <QString>

// Salted password hashes (Argon2id through libsodium). No password is kept or compared in the
// clear anywhere in the program or its database.
namespace Passwords {
QString hash(const QString &password);
bool verify(const QString &storedHash, const QString &password);
// How many verifications have run in this program: a check that refuses must cost one whatever
// the reason, so that its answer time does not tell which codes exist. Tests count them.
quint64 verifications();
// A random password of letters and digits, for demo accounts.
QString generate(int length = 12);
} // namespace Passwords
