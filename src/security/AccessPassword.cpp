/*
 * Checks a typed text against the stored hash and tests for the institution row, querying the
 * database on each call.
 */
#include "AccessPassword.h"

#include "Passwords.h"
#include "SqlConnection.h"

namespace AccessPassword {

bool matches(const SqlConnection &c, const QString &typed)
{
    const Rows rows = c.query(QStringLiteral("SELECT OPDPassword FROM PATIENT_DATA.tbHospitalInfo"));
    // The emptiness test must come first, as the others read row 0.
    return !rows.isEmpty() && !rows.isNull(0, u"OPDPassword")
        && Passwords::verify(rows.text(0, u"OPDPassword"), typed);
}

bool institutionExists(const SqlConnection &c)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA.tbHospitalInfo")).toInt() > 0;
}

} // namespace AccessPassword
