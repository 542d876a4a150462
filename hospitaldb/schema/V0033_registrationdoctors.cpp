#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The previous-patient search lists a patient's registrations with their doctor (and an
// admission's room): the registrations' index by patient holds them beside the number, so a
// search reads the index alone. It serves every search the narrower index served.
void V0033_registrationdoctors(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString visits = QStringLiteral("PATIENT_DATA.tbOutPatient");
    w.index(visits, QStringLiteral("HospNum, IDNum, DoctorID1"));
    w.dropIndex(visits, QStringLiteral("HospNum, IDNum"));
    const QString admissions = QStringLiteral("PATIENT_DATA.tbPatient");
    w.index(admissions, QStringLiteral("HospNum, IDNum, RoomID, AttendingDR1"));
    w.dropIndex(admissions, QStringLiteral("HospNum, IDNum"));
}

} // namespace HospitalDb::SchemaSteps
