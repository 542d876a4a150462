#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// Indexes that fit the lookups: a patient's requests by hospital or registration number with
// the department (and the item) in the order they are listed, the patient master in its list
// order, the names and numbers the pick lists search by their upper-cased start, and the
// waiting-work queries of the main window. The single-column indexes the new ones begin with
// go: they only led the planner to the department's index.
void V0008_indexes(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString requests = QStringLiteral("RADIOLOGY.tbRadiologyRequests");
    w.dropIndex(requests, QStringLiteral("HospNum"));
    w.dropIndex(requests, QStringLiteral("IdNum"));
    w.index(requests, QStringLiteral("HospNum, RevenueID, TransDate"));
    w.index(requests, QStringLiteral("IdNum, RevenueID, ItemID, TransDate"));

    const QString master = QStringLiteral("PATIENT_DATA.tbMaster");
    w.dropIndex(master, QStringLiteral("LastName, FirstName"));
    w.index(master, QStringLiteral("LastName, FirstName, HospNum"));
    // Holds every column the patient pick list shows, so a name search reads the index only.
    w.expressionIndex(master, QStringLiteral("UpperName"),
        { QStringLiteral("UPPER(COALESCE(LastName, '') || ', ' || COALESCE(FirstName, ''))"),
            QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("HospNum"),
            QStringLiteral("MiddleName") });
    for (const QString &table :
        { QStringLiteral("PATIENT_DATA.tbPatient"), QStringLiteral("PATIENT_DATA.tbOutPatient") }) {
        w.expressionIndex(table, QStringLiteral("UpperHospNum"), { QStringLiteral("UPPER(HospNum)") });
        w.expressionIndex(table, QStringLiteral("UpperIDNum"), { QStringLiteral("UPPER(IDNum)") });
    }

    w.index(QStringLiteral("STATION.tbNurseCommunicationFile"), QStringLiteral("Status"));
    w.index(QStringLiteral("PATIENT_DATA.tbOPDCommunicationFile"), QStringLiteral("Prepaid, RequestDate"));
    w.index(QStringLiteral("PATIENT_DATA.tbOPDCommunicationFile"), QStringLiteral("RevenueID, Printed"));
    w.dropIndex(QStringLiteral("PATIENT_DATA.tbOPDCommunicationFile"), QStringLiteral("RevenueID"));
}

} // namespace HospitalDb::SchemaSteps
