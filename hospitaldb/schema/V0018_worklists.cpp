#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// Results staged for printing: one row per result under the key of whoever prints it and the
// patient's admission or registration number, which the result template selects by.
void V0018_worklists(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.table(QStringLiteral("RADIOLOGY.tbRadioResult"),
        QStringLiteral(
            "LineID AUTOID, UserKey TEXT, IdNum TEXT, PatientName TEXT, HospNum TEXT, "
            "RequestingDoctor TEXT, Examination TEXT, CivilStatus TEXT, Age TEXT, Sex TEXT, "
            "RequestNum TEXT, RoomID TEXT, ResultDate TEXT, Interpretation TEXT, Radiologist TEXT, "
            "Address TEXT, TelNum TEXT, Extra16 TEXT, ControlNum TEXT, CoRadiologist TEXT, "
            "Remarks TEXT, Extra21 TEXT, Radiologist2 TEXT, CoRadiologist3 TEXT, "
            "CoRadiologist4 TEXT, RevenueID TEXT, ExamDate TEXT"),
        {}, { QStringLiteral("UserKey, IdNum") });
}

} // namespace HospitalDb::SchemaSteps
