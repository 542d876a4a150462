#pragma once

#include <QString>

// Salted password hashes (Argon2id through libsodium). No password is kept or compared in the
// clear anywhere in the program or its database.
namespace Passwords {
QString hash(const QString &password);
bool verify(const QString &storedHash, const QString &password);
// A random password of letters and digits, for demo accounts.
QString generate(int length = 12);
} // namespace Passwords
