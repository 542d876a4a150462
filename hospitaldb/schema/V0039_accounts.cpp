#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// Discharge notices with their nurse, order and clearance; the payments the billing office
// receives for admissions and out-patient visits; the professional-fee payments entered by hand
// in the department; and the work table a user's radiology ledger is prepared in.
void V0039_accounts(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString notices = QStringLiteral("STATION.tbNurseDischargeNotice");
    for (const char *column : { "DischargeNurse TEXT", "OrderedDate TEXT", "Remarks TEXT", "ClearDate TEXT",
             "UserID TEXT", "ClearRemarks TEXT" })
        w.addColumn(notices, QLatin1String(column));
    w.index(notices, QStringLiteral("IdNum, RevenueID"));

    const QString payment = QStringLiteral(
        "PaymentID AUTOID, IDNum TEXT, HospNum TEXT, RefNum TEXT, RevenueID TEXT, ItemID TEXT, Amount MONEY, "
        "TransDate TEXT, PaymentType TEXT, UserID TEXT");
    for (const char *table : { "BILLING.tbBillDailyBill", "BILLING.tbBillOPDailyOut" })
        w.table(QLatin1String(table), payment, {},
            { QStringLiteral("IDNum, RefNum"), QStringLiteral("IDNum, RevenueID, ItemID") });

    w.table(QStringLiteral("RADIOLOGY.tbRadManualBill"),
        QStringLiteral(
            "SequenceNum AUTOID, IDNum TEXT, DoctorID TEXT, RefNum TEXT, Amount MONEY, TransDate TEXT, "
            "DateSettled TEXT, UserID TEXT"),
        {}, { QStringLiteral("IDNum, RefNum") });

    w.table(QStringLiteral("RADIOLOGY.tbRadioLedger"),
        QStringLiteral(
            "LedgerID AUTOID, EmployeeID TEXT, IdNum TEXT, RevenueID TEXT, PatientType TEXT, "
            "TransDate TEXT, RefNum TEXT, ItemID TEXT, Description TEXT, Quantity MONEY, Amount MONEY"),
        {}, { QStringLiteral("EmployeeID, LedgerID") });

    w.addColumn(QStringLiteral("BUILD_FILE.tbCoRoom"), QStringLiteral("RoomRate MONEY"));

    // The professional fees of a department's requests, by day.
    w.index(QStringLiteral("RADIOLOGY.tbRadiologyRequests"),
        QStringLiteral("RevenueID, DepartmentID, TransDate"));
    w.index(QStringLiteral("BILLING.tbBillCharges"), QStringLiteral("IdNum, RevenueID"));
}

} // namespace HospitalDb::SchemaSteps
