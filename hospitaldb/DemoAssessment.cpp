/*
 * Sets the counters to known numbers, then adds cash assessments and towns for the walk-in
 * windows. The counters are overwritten, while the other rows are plain inserts with no look for
 * existing ones, so this is meant to run once on a new database.
 */
#include "DemoAssessment.h"

#include "SqlConnection.h"
#include "Vb.h"

namespace HospitalDb {

void loadAssessmentDemo(const SqlConnection &c)
{
    c.execute(QStringLiteral("UPDATE BILLING.tbAssessmentNum SET AssessmentNum = 1001"));
    // Emptied first so that the insert leaves a single row, W100 with 100.
    c.execute(QStringLiteral("DELETE FROM PATIENT_DATA.tbLastWalkInNum"));
    c.execute(QStringLiteral(
        "INSERT INTO PATIENT_DATA.tbLastWalkInNum (lastopd, transnum) VALUES ('W100', '100')"));

    // Read once from the server's clock, so all three assessments carry the same time.
    const QString today = Vb::FormatIso(c.serverNow());
    struct Line
    {
        const char *refnum, *hospNum, *name, *item, *amount, *orNumber, *status;
    };
    // A nullptr is stored as NULL, not as an empty string: the unpaid line has neither receipt
    // number nor status, the revoked one only its status.
    const Line lines[] = {
        { "XR998", "W24-0001", "RAMOS, LEA ", "XR-CHEST-PA", "350", nullptr, nullptr },
        { "XR999", "W24-0002", "FERNANDEZ, JOEL ", "XR-SKULL-AP", "520", "OR-5501", "1" },
        { "XR1000", "W24-0003", "PASCUAL, NOEL ", "XR-CHEST-PA", "350", nullptr, "R" },
    };
    for (const Line &l : lines)
        c.execute(QStringLiteral("INSERT INTO BILLING.tbCashAssessment (refnum, HospNum, Name, TransDate, "
                                 "DepartmentID, RevenueID, ItemID, ORNumber, RecordStatus, Quantity, Amount, "
                                 "IDNum, UserID) VALUES (?, ?, ?, ?, 'XR', 'XR', ?, ?, ?, '1', ?, 'CASH', "
                                 "'CLERK01')"),
            { QLatin1String(l.refnum), QLatin1String(l.hospNum), QLatin1String(l.name), today,
                QLatin1String(l.item), l.orNumber ? QVariant(QLatin1String(l.orNumber)) : QVariant(),
                l.status ? QVariant(QLatin1String(l.status)) : QVariant(),
                QString::fromLatin1(l.amount).toDouble() });

    // The towns the walk-in windows pick an address from.
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoAddress (ZipCode, Town, Province) VALUES "
                             "('1100', 'QUEZON CITY', 'METRO MANILA'), ('1870', 'ANTIPOLO', 'RIZAL'), "
                             "('4026', 'SANTA ROSA', 'LAGUNA')"));
}

} // namespace HospitalDb
