#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// What the ward-request inbox and request entry of ward and scheduled requests and the pharmacy and
// supply-room orders read and write: the exam, patient, station, doctor and nurse of each ward request line
// and who revoked it; the nursing stations' log book of requests and orders; the admission and visit
// histories that hold the chief complaint.
void V0026_ward(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString lines = QStringLiteral("STATION.tbNurseCommunicationFile");
    for (const char *column : { "HospNum TEXT", "ItemID TEXT", "StationID TEXT", "PatientType TEXT",
             "DoctorID TEXT", "RequestedBy TEXT", "isPortable TEXT", "Revoke_UserID TEXT" })
        w.addColumn(lines, QLatin1String(column));
    w.index(lines, QStringLiteral("IdNum, ItemID"));
    w.addColumn(QStringLiteral("RADIOLOGY.tbRadioSchedule"), QStringLiteral("ItemID TEXT"));
    w.addColumn(QStringLiteral("RADIOLOGY.tbRadioSchedule"), QStringLiteral("DoctorID TEXT"));
    w.table(QStringLiteral("STATION.tbNurseLogBook"),
        QStringLiteral("LogID AUTOID, HospNum TEXT, IdNum TEXT, PatientType TEXT, ItemID TEXT, Amount MONEY, "
                       "Quantity TEXT, Frequency TEXT, RevenueID TEXT, RequestDate TEXT, "
                       "ProcessRevenueID TEXT, DoctorID TEXT, RoomID TEXT, UserID TEXT, Remarks TEXT, "
                       "Description TEXT, DepartmentID TEXT, RecordStatus TEXT, ItemType TEXT, "
                       "Discount TEXT, Package TEXT, Cancelled TEXT, Posted INTEGER, RequestNum TEXT, "
                       "ProcessBy TEXT"),
        {}, { QStringLiteral("IdNum, ItemID"), QStringLiteral("RequestNum") });
    // The pharmacy's and supply room's items: an out-patient price and whether they are still used;
    // the dosages of medicine orders.
    w.addColumn(QStringLiteral("INVENTORY.tbInvMaster"), QStringLiteral("SellingPriceOut MONEY"));
    w.addColumn(QStringLiteral("INVENTORY.tbInvMaster"), QStringLiteral("Inactive TEXT"));
    w.table(QStringLiteral("BUILD_FILE.tbCoDosage"),
        QStringLiteral("DosageCode TEXT NOT NULL, DosageName TEXT, Frequency TEXT"),
        QStringLiteral("DosageCode"));
    w.table(QStringLiteral("PATIENT_DATA.tbPatientHistory"),
        QStringLiteral("IDNum TEXT NOT NULL, ChiefComplaint TEXT, BriefHistory TEXT, AdmDiagnosis TEXT"), {},
        { QStringLiteral("IDNum") });
    w.table(QStringLiteral("PATIENT_DATA.tbOutPatientHistory"),
        QStringLiteral("IDNum TEXT NOT NULL, ChiefComplaints TEXT"), {}, { QStringLiteral("IDNum") });
}

} // namespace HospitalDb::SchemaSteps
