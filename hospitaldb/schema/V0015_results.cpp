#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "Sections.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// What result entry saves: the whole result record in the shared result table (the section's
// result table keeps its own columns in step), the versions of each section's results, and when
// each examination was done and reported.
void V0015_results(const SqlConnection &c)
{
    const SchemaWriter w(c);
    for (const char *column : { "HospNum TEXT", "IdNum TEXT", "ItemID TEXT", "Examination TEXT",
             "TransDate TEXT", "ResultDate TEXT", "ExamDate TEXT", "DoctorID TEXT", "RadCode3 TEXT",
             "RadCode4 TEXT", "RadTechID TEXT", "RoomID TEXT", "FileNum TEXT", "ControlNum TEXT",
             "TranscribedByID TEXT", "EditedBy TEXT", "VerifyByID TEXT", "VerifyDate TEXT", "SavedDate TEXT",
             "Remarks TEXT", "PreInterpretation TEXT", "Measurements TEXT" })
        w.addColumn(QStringLiteral("RADIOLOGY.tbRadiologyResults"), QLatin1String(column));
    w.index(QStringLiteral("RADIOLOGY.tbRadiologyResults"), QStringLiteral("HospNum"));

    for (const Section &s : sections()) {
        w.table(QStringLiteral("RADIOLOGY.") + s.historyTable,
            QStringLiteral(
                "RequestNum INTEGER NOT NULL, Version INTEGER NOT NULL, RevenueID TEXT, VerifyDate TEXT, "
                "VerifybyID TEXT, Interpretation TEXT, Remarks TEXT, RadCode TEXT, RadCode2 TEXT, "
                "DoctorID TEXT, ResultDate TEXT, ExamDate TEXT, Reason TEXT, ReasonCategory TEXT, "
                "OtherCategory TEXT, EditedBy TEXT, SavedDate TEXT, ResultCode TEXT, Verifier1 TEXT, "
                "Verifier2 TEXT"),
            QStringLiteral("RequestNum, Version"));
    }

    w.table(QStringLiteral("RADIOLOGY.tbRadioDateofProcedureDone"),
        QStringLiteral("RequestNum INTEGER NOT NULL, deptid TEXT NOT NULL, HospNum TEXT, DateandTime TEXT, "
                       "StartDate TEXT"),
        QStringLiteral("RequestNum, deptid"));
}

} // namespace HospitalDb::SchemaSteps
