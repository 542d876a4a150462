#pragma once

#include <QString>

// The reversible character cipher typed passwords travel in: an offset that starts at 91,
// modulus 255 and a cycling key, written as upper-case hexadecimal pairs padded with a blank.
// Characters count by their Windows-1252 code; one outside that code page counts as "?".
// The key must not be empty.
namespace Cipher {
QString encipher(const QString &key, const QString &text);
QString decipher(const QString &key, const QString &text);
} // namespace Cipher
