#pragma once

#include <QString>

// Salted password hashes (Argon2id through libsodium). No password is kept or compared in the
// clear anywhere in the program or its database.
namespace Passwords {
// What a hash costs to compute. Lowest is the least the check accepts: for throw-away test
// databases, whose every log-in would otherwise pay for a hash twice (the check, then the
// hash made again at today's cost).
enum class Cost { Normal, Lowest };
// The cost hash() uses and needsRehash() takes for today's; Normal unless set.
void setCost(Cost cost);
QString hash(const QString &password);
QString hash(const QString &password, Cost cost);
bool verify(const QString &storedHash, const QString &password);
// Whether a stored hash was made with other costs than hash() uses now: after a successful
// verification it is made again, so that costs changed by a later version reach every account.
bool needsRehash(const QString &storedHash);
// How many verifications have run in this program: a check that refuses must cost one whatever
// the reason, so that its answer time does not tell which codes exist. Tests count them.
quint64 verifications();
// The hash of a random password that was thrown away, made with the parameters hash() uses. A
// check of an unknown code verifies against it, so that it costs one verification as a known
// code does, without hashing a decoy at the first log-in. It opens nothing: such a check
// refuses whatever the verification answers.
QString decoyHash();
// A random password of letters and digits, for demo accounts.
QString generate(int length = 12);
} // namespace Passwords
