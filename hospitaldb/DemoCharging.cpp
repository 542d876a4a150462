#include "DemoCharging.h"

#include "SqlConnection.h"

#include <QVariantList>

namespace HospitalDb {
namespace {

void completePriceList(const SqlConnection &c)
{
    // HMO members of the sections without an exam list of their own pay the H rate; an exam
    // listed without one would be refused as zero-priced.
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET RateH = RateA * 0.9 WHERE RateH IS NULL"));
}

void loadMarkups(const SqlConnection &c)
{
    // STAT a quarter of the price, charged beside the limit; portable a flat fee; holidays and
    // ER patients a share of the price; two or more of these on a line cost the limit instead.
    // Special HMO rates and the ER rate are in force. Beyond-hours stays 0 so that the demo's prices do not
    // change with the hour of the day.
    c.execute(QStringLiteral(
        "UPDATE RADIOLOGY.tbRadioSetup SET Markup = '0.25', MarkUpOperator = '*', PMarkUp = '500', "
        "Operator = '+', HolidayMarkUp = '0.3', HolidayOperator = '*', ERPatientMarkUp = '0.2', "
        "ERPatientOperator = '*', HighestMarkUpLimit = '1500', HMarkUpLimitOperator = '+', ExStat = '1', "
        "CompanyRates = '1', EROut = '1'"));
}

void loadAccounts(const SqlConnection &c)
{
    // The registrations' accounts (listed with the patients) as the rates see them: an HMO member
    // with special rates, and a company account.
    c.execute(QStringLiteral(
                  "UPDATE PATIENT_DATA.tbPatientAccount SET HMOClass = ?, SpecialHMO = ? WHERE IDNum = ?"),
        { QStringLiteral("P"), QStringLiteral("H001"), QStringLiteral("O24-0013B") });
    c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbPatientAccount SET HMOClass = ? WHERE IDNum = ?"),
        { QStringLiteral("S"), QStringLiteral("O24-0011B") });
    const char *const rates[][2] = {
        { "XR", "XR-CHEST-PA" },
        { "CT", "CT-BRAIN-PL" },
        { "US", "US-WHOLE-AB" },
        { "MR", "MR-BRAIN-PL" },
    };
    for (const auto &r : rates)
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadioSpecialHMORates (SpecialHMO, RevenueID, ItemID, "
                           "Rate) SELECT 'H001', RevenueID, ItemID, RateA * 0.8 "
                           "FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = ? AND ItemID = ?"),
            { QLatin1String(r[0]), QLatin1String(r[1]) });
}

void loadExamSupplies(const SqlConnection &c)
{
    struct Supply
    {
        const char *department, *exam, *revenue, *item, *description;
        int quantity;
        const char *location, *inventoryCode;
    };
    // Contrast studies take their medium and syringes; the last one has no inventory code of its
    // own and is posted under central supply's.
    const Supply supplies[] = {
        { "CT", "CT-CHEST-CO", "PH", "20001", "IOHEXOL 350MG/ML 50ML", 1, "PHA", "PH" },
        { "CT", "CT-CHEST-CO", "CS", "10001", "SYRINGE 10CC", 2, "CSR", "CS" },
        { "CT", "CT-CHEST-CO", "CS", "10002", "IV CANNULA G22", 1, "CSR", "CS" },
        { "XR", "XR-ABD-UPR", "PH", "20002", "BARIUM SULFATE 340G", 1, "PHA", "PH" },
        { "NU", "NU-BONE", "CS", "10001", "SYRINGE 10CC", 1, "CSR", "" },
        { "MR", "MR-SPINE-LS", "PH", "20003", "LIDOCAINE 2% 5ML", 1, "PHA", "PH" },
    };
    for (const Supply &s : supplies)
        c.execute(
            QStringLiteral(
                "INSERT INTO RADIOLOGY.tbRadioExamSupplies (RevenueID, ItemID, SupplyRevenueID, "
                "SupplyCode, ItemDesc, Quantity, Location, InventoryCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            { QLatin1String(s.department), QLatin1String(s.exam), QLatin1String(s.revenue),
                QLatin1String(s.item), QLatin1String(s.description), s.quantity, QLatin1String(s.location),
                QLatin1String(s.inventoryCode) });
}

void loadDefaultFilms(const SqlConnection &c)
{
    // Exam, its department, the film's item code; films are central supply's.
    const char *const films[][3] = {
        { "XR-ABD-UPR", "XR", "10003" },
        { "XR-SKULL-AP", "XR", "10004" },
        { "XR-HAND-AP", "XR", "10005" },
        { "MM-BILATERAL", "MM", "10005" },
        { "MM-UNILAT", "MM", "10005" },
    };
    for (const auto &f : films)
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbInvDefaultFilm (ItemID, FilmCode, RevenueID, "
                                 "DepartmentID) VALUES (?, ?, 'CS', ?)"),
            { QLatin1String(f[0]), QLatin1String(f[2]), QLatin1String(f[1]) });
}

// An ER visit whose company pays through the patient's fund: an allocation for the X-ray and CT
// departments, the CT one spent.
void loadFunds(const SqlConnection &c)
{
    if (c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbPatientAccount SET FundCompany = ? WHERE IDNum = ?"),
            { QStringLiteral("PDAF"), QStringLiteral("O24-0014B") })
        == 0)
        c.execute(
            QStringLiteral("INSERT INTO PATIENT_DATA.tbPatientAccount (IDNum, FundCompany) VALUES (?, ?)"),
            { QStringLiteral("O24-0014B"), QStringLiteral("PDAF") });
    const char *const allocations[][3] = { { "XR", "5000", "5000" }, { "CT", "3000", "0" } };
    for (const auto &a : allocations)
        c.execute(QStringLiteral(
                      "INSERT INTO BILLING.tbPDAFAllocation (HospNum, RevenueID, FundCompany, Allocation, "
                      "Balance) VALUES (?, ?, ?, ?, ?)"),
            { QStringLiteral("0000206"), QLatin1String(a[0]), QStringLiteral("PDAF"),
                QByteArray(a[1]).toDouble(), QByteArray(a[2]).toDouble() });
}

} // namespace

void loadChargingDemo(const SqlConnection &c)
{
    completePriceList(c);
    loadMarkups(c);
    loadAccounts(c);
    loadExamSupplies(c);
    loadDefaultFilms(c);
    loadFunds(c);
}

} // namespace HospitalDb
