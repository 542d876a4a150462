#pragma once

#include <QString>

class SqlConnection;

// The reversible character cipher a typed password passes through before a check in the
// database. It fixes the form the password travels in, nothing more: the database keeps only
// salted hashes and deciphers what it receives before checking it against them.
namespace modEncryption {
// Mode "E" enciphers, "D" deciphers; any other mode (lower case included) gives empty text.
// Characters count by their Windows-1252 code; one outside that code page counts as "?".
// Throws RadError in modes "E" and "D" when the key is empty.
QString EncryptText(const QString &mode, const QString &key, const QString &text);

// The key both ends of a password check use: the setting PasswordCipherKey of
// RADIOLOGY.tbRadioSecuritySettings. Throws RadError when it is not set.
QString CipherKey(const SqlConnection &c);
} // namespace modEncryption
