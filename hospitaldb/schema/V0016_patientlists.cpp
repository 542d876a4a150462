#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// What the registration and result lists read: the admission, discharge and billing dates of
// admissions and out-patient visits (a billed visit is closed), the emergency-room visit an
// admission came from, whether a request was asked for at once, and the keys these lists search
// by: each section's file number and the employees' names.
void V0016_patientlists(const SqlConnection &c)
{
    const SchemaWriter w(c);
    for (const QString &table :
        { QStringLiteral("PATIENT_DATA.tbPatient"), QStringLiteral("PATIENT_DATA.tbOutPatient") }) {
        w.addColumn(table, QStringLiteral("AdmDate TEXT"));
        w.addColumn(table, QStringLiteral("DcrDate TEXT"));
    }
    // The out-patient visit's billing date came with the charges.
    w.addColumn(QStringLiteral("PATIENT_DATA.tbPatient"), QStringLiteral("BillingDate TEXT"));
    w.addColumn(QStringLiteral("PATIENT_DATA.tbPatient"), QStringLiteral("ERNum TEXT"));
    w.addColumn(QStringLiteral("RADIOLOGY.tbRadiologyRequests"), QStringLiteral("Stat TEXT"));

    const QString master = QStringLiteral("PATIENT_DATA.tbMaster");
    for (const char *column : { "XRayNum", "UltraNum", "CTNum", "MRINum", "MAMMONum", "OBNum", "NucNum" })
        w.index(master, QLatin1String(column));

    w.expressionIndex(QStringLiteral("PASSWORD.tbPasswordMain"), QStringLiteral("UpperLastName"),
        { QStringLiteral("UPPER(LastName)") });
}

} // namespace HospitalDb::SchemaSteps
