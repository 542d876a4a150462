/*
 * Answers single questions about doctors and results, each with a fresh query through
 * CurrentConnection and nothing cached. The two result checks share one stored procedure and
 * differ in what they ask of its rows; the doctor lookups read build and patient data.
 */
#include "DoctorLookups.h"

#include "Departments.h"
#include "RadError.h"
#include "SqlConnection.h"

namespace {
const QString DefaultTitle = QStringLiteral("M.D.");

Rows resultOf(const QString &requestNum, const QString &groupNum)
{
    return CurrentConnection().callProc(
        QStringLiteral("Radiology..spRadio_IsResultVerified"), { requestNum, groupNum });
}
} // namespace

namespace ModFunc {

QString GetDoctorTitle(const QString &doctorCode)
{
    try {
        const QString title
            = CurrentConnection()
                  .query(QStringLiteral("SELECT Title FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = ?"),
                      { doctorCode })
                  .first(u"Title");
        // An unknown doctor and one with an empty Title both arrive here as empty text.
        return title.isEmpty() ? DefaultTitle : title;
    } catch (const RadError &) {
        return DefaultTitle;
    }
}

bool DoctorExists(const QString &doctorCode)
{
    return !CurrentConnection()
                .query(QStringLiteral("SELECT DoctorID FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = ?"),
                    { doctorCode })
                .isEmpty();
}

QString GetAttendingDoctor(const QString &idNum)
{
    // The last character picks the table: "1234" goes to tbPatient, while "1234B" and an empty
    // number go to tbOutPatient. The empty test must come first because back() needs at least one
    // character.
    const bool admission = !idNum.isEmpty() && idNum.back().isDigit();
    const QString sql = admission
        ? QStringLiteral("SELECT COALESCE(AttendingDR1, '') AS DoctorID FROM PATIENT_DATA.tbPatient "
                         "WHERE IDNum = ? LIMIT 1")
        : QStringLiteral("SELECT COALESCE(DoctorID1, '') AS DoctorID FROM PATIENT_DATA.tbOutPatient "
                         "WHERE IDNum = ? LIMIT 1");
    return CurrentConnection().query(sql, { idNum }).first(u"DoctorID");
}

QString GetDoctorName(const QString &doctorCode)
{
    return CurrentConnection()
        .callFunction(QStringLiteral("Radiology.dbo.fn_GetDoctorsName"), { doctorCode })
        .toString();
}

} // namespace ModFunc

namespace StoredProcs {

bool IsResultVerified(const QString &requestNum, const QString &groupNum)
{
    const Rows result = resultOf(requestNum, groupNum);
    // A row without VerifyByID is a saved but unverified result; GetVerifier accepts that row too.
    return !result.isEmpty() && !result.text(0, u"VerifyByID").isEmpty();
}

bool GetVerifier(const QString &requestNum, const QString &groupNum)
{
    return !resultOf(requestNum, groupNum).isEmpty();
}

} // namespace StoredProcs
