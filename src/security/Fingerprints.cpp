/*
 * Reads an employee's fingerprint templates and replaces them one finger at a time, with employee
 * code and finger together as the key.
 */
#include "Fingerprints.h"

#include "SqlConnection.h"

namespace Fingerprints {

QList<Enrolled> ofEmployee(const SqlConnection &c, const QString &employeeCode)
{
    const Rows rows = c.query(QStringLiteral("SELECT Finger, FingerPrint FROM RADIOLOGY.tbFingerPrint "
                                             "WHERE Empnum = ?"),
        { employeeCode });
    QList<Enrolled> out;
    for (int i = 0; i < rows.count(); ++i)
        out.append({ rows.text(i, u"Finger"), rows.value(i, u"FingerPrint").toByteArray() });
    return out;
}

void save(const SqlConnection &c, const QString &employeeCode, const QString &finger, const QByteArray &templ)
{
    // For a finger not yet enrolled the delete matches nothing, so the same two steps serve
    // enrolment and replacement. They share one block so that they take effect together.
    c.serialised([&] {
        c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbFingerPrint WHERE Empnum = ? AND Finger = ?"),
            { employeeCode, finger });
        c.execute(QStringLiteral(
                      "INSERT INTO RADIOLOGY.tbFingerPrint (Empnum, Finger, FingerPrint) VALUES (?, ?, ?)"),
            { employeeCode, finger, templ });
    });
}

} // namespace Fingerprints
