#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The result as the plain result form prints it: one row per acting user and admission number,
// staged by result entry just before the form opens.
void V0020_resultprint(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.table(QStringLiteral("RADIOLOGY.tbRadioResult"),
        QStringLiteral("UserID TEXT NOT NULL, AdmNum TEXT NOT NULL, PatientName TEXT, HospNum TEXT, "
                       "RequestingPhysician TEXT, Examination TEXT, CivilStatus TEXT, Age TEXT, Sex TEXT, "
                       "RequestNum TEXT, RoomNo TEXT, ExamDate TEXT, Interpretation TEXT, Radiologist TEXT, "
                       "Address TEXT, TelNum TEXT, FileNum TEXT, ControlNum TEXT, Resident TEXT, "
                       "RemarksLabel TEXT, Remarks TEXT, Verifier TEXT, CoRadiologist3 TEXT, "
                       "CoRadiologist4 TEXT, RevenueID TEXT, TransDate TEXT, Equipment TEXT, Flags TEXT, "
                       "StagedDate TEXT"),
        QStringLiteral("UserID, AdmNum"));
}

} // namespace HospitalDb::SchemaSteps
