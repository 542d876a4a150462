/*
 * Creates two counter tables and gives each its first row, then widens the cash assessment lines
 * and the walk-in patients' table. Each counter table must exist before its INSERT runs, so the
 * order within a pair matters.
 */
#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The cash assessment: its number counter, the values its lines carry for the cashier, and the
// walk-in patients' counter and personal data.
void V0024_assessment(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.table(QStringLiteral("BILLING.tbAssessmentNum"), QStringLiteral("AssessmentNum INTEGER"));
    // Inserts 1 only while the table is empty, so a counter already in use is neither reset nor
    // joined by a second row; no key is declared that would refuse one.
    c.execute(QStringLiteral("INSERT INTO BILLING.tbAssessmentNum (AssessmentNum) SELECT 1 WHERE NOT EXISTS "
                             "(SELECT 1 FROM BILLING.tbAssessmentNum)"));
    const QString cash = QStringLiteral("BILLING.tbCashAssessment");
    // No column has NOT NULL or a default, so lines stored before a column is added read null in
    // it.
    for (const char *column : { "Gtype TEXT", "Quantity TEXT", "Amount NUMERIC(19,4)", "UserID TEXT",
             "IDNum TEXT", "DoctorID TEXT", "DoctorName TEXT", "Reason TEXT", "BriefHistory TEXT",
             "Remarks TEXT", "ReaderID TEXT", "EmailCharge TEXT", "QueueNumber TEXT", "Film1 TEXT",
             "Film2 TEXT", "Film3 TEXT", "Film4 TEXT", "Film5 TEXT", "Film6 TEXT", "Film7 TEXT" })
        w.addColumn(cash, QLatin1String(column));
    w.index(cash, QStringLiteral("RevenueID"));

    w.table(QStringLiteral("PATIENT_DATA.tbLastWalkInNum"), QStringLiteral("lastopd TEXT, transnum TEXT"));
    // Both counters are text, so they start as strings, 'W0' with its letter included.
    c.execute(QStringLiteral(
        "INSERT INTO PATIENT_DATA.tbLastWalkInNum (lastopd, transnum) SELECT 'W0', '0' WHERE NOT "
        "EXISTS (SELECT 1 FROM PATIENT_DATA.tbLastWalkInNum)"));
    const QString walkIns = QStringLiteral("PATIENT_DATA.tbCashPatient");
    for (const char *column : { "Age TEXT", "CivilStatusId TEXT", "Address1 TEXT", "Address2 TEXT",
             "Address3 TEXT", "ZipCode TEXT" })
        w.addColumn(walkIns, QLatin1String(column));
}

} // namespace HospitalDb::SchemaSteps
