#include "Procedures.h"

#include "Cipher.h"
#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

// The password check of a second person who verifies.
namespace HospitalDb::Procs {
namespace {

QString cipherKey(const SqlConnection &c)
{
    const QString key = c.scalar(QStringLiteral("SELECT SettingValue FROM RADIOLOGY.tbRadioSecuritySettings "
                                                "WHERE SettingName = ?"),
                             { QStringLiteral("PasswordCipherKey") })
                            .toString();
    if (key.isEmpty())
        throw DbError(QStringLiteral("The password cipher key (PasswordCipherKey) is not set."));
    return key;
}

// A row with the employee's name when the enciphered password opens the employee's active
// account; no row otherwise. The department is the caller's, for the record only. Every
// refusal hashes once, an unknown or inactive code against a decoy, so the time taken does not
// tell which codes exist.
Rows checkIfCanVerify(const SqlConnection &c, const QStringList &args)
{
    Rows accepted({ QStringLiteral("EmployeeID"), QStringLiteral("VerifyName") });
    const QString code = args.at(1).trimmed();
    const Rows account
        = c.query(QStringLiteral("SELECT EmployeeID, EmployeeName, PasswordHash FROM "
                                 "PASSWORD.tbUserAccount WHERE EmployeeID = ? AND Active = '1'"),
            { code });
    const bool typed = args.at(2).size() >= 2;
    const QString password = typed ? Cipher::decipher(cipherKey(c), args.at(2)) : QString();
    const bool matches
        = checkPassword(account.isEmpty() ? QString() : account.text(0, u"PasswordHash"), password);
    if (matches && typed && !account.isEmpty())
        accepted.append({ account.text(0, u"EmployeeID"), account.value(0, u"EmployeeName") });
    return accepted;
}

} // namespace

PROCEDURE_GROUP(radiology, Verification)
{
    add(QStringLiteral("RADIOLOGY..spRadio_CheckIfCanVerify"), 3, checkIfCanVerify,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
