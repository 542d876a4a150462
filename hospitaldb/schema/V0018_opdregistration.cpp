#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The last number issued in each series of the out-patient registration: the hospital numbers
// of new patients and the registration numbers of each year's visits.
void V0018_opdregistration(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.table(QStringLiteral("PATIENT_DATA.tbOPDNumberSeries"),
        QStringLiteral("Series TEXT NOT NULL, LastNumber INTEGER"), QStringLiteral("Series"));
}

} // namespace HospitalDb::SchemaSteps
