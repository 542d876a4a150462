/*
 * Maps a mode letter to enciphering or deciphering text, and reads the key for it from the
 * settings table. CipherKey supplies the key that EncryptText needs; each throws on an empty key.
 */
#include "PasswordCipher.h"

#include "Cipher.h"
#include "RadError.h"
#include "SqlConnection.h"

namespace modEncryption {

QString EncryptText(const QString &mode, const QString &key, const QString &text)
{
    const bool encrypt = mode == QLatin1String("E");
    if (!encrypt && mode != QLatin1String("D"))
        return {};
    // Tested after the mode, so an unknown mode gives empty text even without a key.
    if (key.isEmpty())
        throw RadError(QStringLiteral("The password cipher has no key."));
    return encrypt ? Cipher::encipher(key, text) : Cipher::decipher(key, text);
}

QString CipherKey(const SqlConnection &c)
{
    const QString key = c.scalar(QStringLiteral("SELECT SettingValue FROM RADIOLOGY.tbRadioSecuritySettings "
                                                "WHERE SettingName = ?"),
                             { QStringLiteral("PasswordCipherKey") })
                            .toString();
    if (key.isEmpty())
        throw RadError(QStringLiteral("The password cipher key (PasswordCipherKey) is not set."));
    return key;
}

} // namespace modEncryption
