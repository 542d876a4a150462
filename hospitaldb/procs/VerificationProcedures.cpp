#include "Procedures.h"

#include "Cipher.h"
#include "Passwords.h"
#include "RadError.h"
#include "SqlConnection.h"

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
// account; no row otherwise. The department is the caller's, for the record only.
Rows checkIfCanVerify(const SqlConnection &c, const QStringList &args)
{
    Rows accepted({ QStringLiteral("EmployeeID"), QStringLiteral("VerifyName") });
    const QString code = args.at(1).trimmed();
    const Rows account
        = c.query(QStringLiteral("SELECT EmployeeID, EmployeeName, PasswordHash FROM "
                                 "PASSWORD.tbUserAccount WHERE EmployeeID = ? AND Active = '1'"),
            { code });
    if (account.isEmpty() || args.at(2).size() < 2)
        return accepted;
    const QString password = Cipher::decipher(cipherKey(c), args.at(2));
    if (Passwords::verify(account.text(0, u"PasswordHash"), password))
        accepted.append({ account.text(0, u"EmployeeID"), account.value(0, u"EmployeeName") });
    return accepted;
}

// The program access settings whose code or description holds the text; all of them for an
// empty text. The first column only keeps the grid's places.
Rows searchProgramAccess(const SqlConnection &c, const QStringList &args)
{
    return c.query(QStringLiteral("SELECT '' AS Mark, AccessCode, Description, Status FROM "
                                  "RADIOLOGY.tbRadioProgramAccess WHERE Description LIKE ? "
                                  "OR CAST(AccessCode AS VARCHAR(20)) = ? ORDER BY AccessCode"),
        { QStringLiteral("%") + args.at(0).trimmed() + QStringLiteral("%"), args.at(0).trimmed() });
}

// Mode "A" adds a setting under a new code; mode "B" changes the setting with the code.
Rows saveProgramSettings(const SqlConnection &c, const QStringList &args)
{
    const QString status
        = args.at(3).trimmed() == QLatin1String("A") ? QStringLiteral("A") : QStringLiteral("I");
    if (args.at(0) == QLatin1String("A")) {
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadioProgramAccess (Description, Status) VALUES (?, ?)"),
            { args.at(2), status });
        return {};
    }
    bool number = false;
    const qlonglong code = args.at(1).trimmed().toLongLong(&number);
    if (args.at(0) != QLatin1String("B") || !number)
        throw DbError(QStringLiteral("Invalid program access setting."));
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioProgramAccess SET Description = ?, Status = ? "
                             "WHERE AccessCode = ?"),
        { args.at(2), status, code });
    return {};
}

} // namespace

void registerVerificationProcedures()
{
    add(QStringLiteral("RADIOLOGY..spRadio_CheckIfCanVerify"), 3, checkIfCanVerify);
    add(QStringLiteral("RADIOLOGY..spRadio_SearchProgramAccess"), 1, searchProgramAccess);
    add(QStringLiteral("RADIOLOGY..spRadio_SaveProgramSettings"), 4, saveProgramSettings);
}

} // namespace HospitalDb::Procs
