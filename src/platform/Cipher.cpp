/*
 * Turns text into hexadecimal pairs and back with a cycling key. Each character's code is added to
 * an offset, reduced by the modulus and XORed with the next key code; the result is written out
 * and becomes the offset for the next character. Deciphering walks the same chain backwards, so
 * both directions must step the key and the offset alike.
 */
#include "Cipher.h"

#include <array>

namespace Cipher {
namespace {

constexpr int StartOffset = 91;
constexpr int Modulus = 255;

// Windows-1252 codes 0x80 to 0x9F; the five codes it leaves unassigned keep their own value.
constexpr std::array<char16_t, 32> HighCodes { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D,
    0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

int codeOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (std::size_t i = 0; i < HighCodes.size(); ++i) {
        if (HighCodes[i] == u)
            return int(0x80 + i);
    }
    return '?';
}

QChar charOf(int code)
{
    if (code >= 0x80 && code <= 0x9F)
        return QChar(HighCodes[std::size_t(code - 0x80)]);
    return QChar(char16_t(code));
}

// Two places, upper case, a blank in front of a single digit.
QString hexPair(int value)
{
    return QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char(' '));
}

int readHex(QString pair)
{
    pair.remove(QLatin1Char(' '));
    bool ok = false;
    const int value = pair.toInt(&ok, 16);
    return ok ? value : 0;
}

// Key positions run 1, 2, ..., length, 1, 2, ...
class KeyCycle
{
public:
    explicit KeyCycle(const QString &key)
        : m_key(key)
    {
    }
    int next()
    {
        // Starts at 0, so the first call reads position 1; a three-character key gives 1, 2, 3, 1.
        m_position = m_position < m_key.size() ? m_position + 1 : 1;
        return codeOf(m_key.at(m_position - 1));
    }

private:
    // A reference, not a copy: the key must outlive the cycle.
    const QString &m_key;
    qsizetype m_position = 0;
};

} // namespace

QString encipher(const QString &key, const QString &text)
{
    KeyCycle cycle(key);
    int offset = StartOffset;
    QString out = hexPair(offset);
    for (const QChar c : text) {
        // With key "A" (65), "B" (66) gives (66 + 91) % 255 = 157, XOR 65 = 220, so the output is
        // "5BDC".
        const int value = ((codeOf(c) + offset) % Modulus) ^ cycle.next();
        out += hexPair(value);
        offset = value;
    }
    return out;
}

QString decipher(const QString &key, const QString &text)
{
    KeyCycle cycle(key);
    int offset = readHex(text.left(2));
    QString out;
    for (qsizetype i = 2; i < text.size(); i += 2) {
        const int c = readHex(text.mid(i, 2));
        int t = cycle.next() ^ c;
        // Undoes the modulus: code 200 at offset 91 was stored as 36, and 255 + 36 - 91 is 200
        // again.
        t = t <= offset ? Modulus + t - offset : t - offset;
        out += charOf(t);
        offset = c;
    }
    return out;
}

} // namespace Cipher
