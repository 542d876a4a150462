#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "Sections.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The settings the shared services read (the password cipher's key) and the
// verifier of each section's result.
void V0002_services(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.table(QStringLiteral("RADIOLOGY.tbRadioSecuritySettings"),
        QStringLiteral("SettingName TEXT NOT NULL, SettingValue TEXT"), QStringLiteral("SettingName"));
    // The installation's password cipher key; the enciphered passwords already in use were made
    // with this one.
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadioSecuritySettings (SettingName, SettingValue) "
                             "VALUES (?, ?)"),
        { QStringLiteral("PasswordCipherKey"), QStringLiteral("QUILMADEXTONV") });
    for (const Section &s : sections())
        w.addColumn(QStringLiteral("RADIOLOGY.") + s.resultTable, QStringLiteral("VerifyByID TEXT"));
}

} // namespace HospitalDb::SchemaSteps
