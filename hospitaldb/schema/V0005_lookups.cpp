/*
 * Widens three tables that V0001 made and creates seven new ones. The added columns come through
 * addColumn because a shipped step never changes, so V0001 must have run first. Two of the new
 * tables, the stock card and the cardiology items, have no key and are searched by index, so one
 * request number may fill several rows; the other five are keyed.
 */
#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// What the charging windows' shared lookups read (exam records, patient accounts
// and HMO classes, special HMO rates, executive packages, health-service exam fees, stock
// locations), the inventory stock card the drug component writes and cardiology request items.
void V0005_lookups(const SqlConnection &c)
{
    const SchemaWriter w(c);
    // Each entry is a whole column definition, name and type, so another column needs only another
    // entry.
    for (const char *column : { "SectionID TEXT", "Status TEXT", "ReportGroup TEXT", "ReportGroupName TEXT" })
        w.addColumn(QStringLiteral("RADIOLOGY.tbBillExamListing"), QLatin1String(column));
    w.addColumn(QStringLiteral("PATIENT_DATA.tbOutPatient"), QStringLiteral("RateType TEXT"));
    w.addColumn(QStringLiteral("PATIENT_DATA.tbPatient"), QStringLiteral("PackageID TEXT"));
    w.table(QStringLiteral("PATIENT_DATA.tbPatientAccount"),
        QStringLiteral("IDNum TEXT NOT NULL, AccountNum TEXT, Company TEXT, HMOClass TEXT, SpecialHMO TEXT, "
                       "FundCompany TEXT, OldBalance MONEY"),
        QStringLiteral("IDNum"));
    // One rate per item, department and special HMO; all three are NOT NULL because together they
    // are the key.
    w.table(QStringLiteral("RADIOLOGY.tbRadioSpecialHMORates"),
        QStringLiteral("SpecialHMO TEXT NOT NULL, RevenueID TEXT NOT NULL, ItemID TEXT NOT NULL, Rate MONEY"),
        QStringLiteral("SpecialHMO, RevenueID, ItemID"));
    w.table(QStringLiteral("BUILD_FILE.tbCoExecutivePackage"),
        QStringLiteral("PackageID TEXT NOT NULL, Package TEXT"), QStringLiteral("PackageID"));
    // The text before lettered ends in a comma, since the ProfFee columns A to E continue the same
    // list.
    w.table(QStringLiteral("BUILD_FILE.TBCOHSEXAM"),
        QStringLiteral("HSEXAMID TEXT NOT NULL, Description TEXT, ")
            + lettered(QStringLiteral("ProfFee"), 'A', 'E', QStringLiteral("MONEY")),
        QStringLiteral("HSEXAMID"));
    w.table(QStringLiteral("INVENTORY.tbInvLocation"),
        QStringLiteral("LocationID TEXT NOT NULL, LocationName TEXT, InventoryType TEXT"),
        QStringLiteral("LocationID"));
    // RequestNum is TEXT here but INTEGER in the radiology request tables, so joining them means
    // comparing text with a number.
    w.table(QStringLiteral("INVENTORY.tbInvStockCard"),
        QStringLiteral(
            "StockCardID AUTOID, HospNum TEXT, IDNum TEXT, ItemID TEXT, TransDate TEXT, RefNum TEXT, "
            "Quantity MONEY, Amount MONEY, UserID TEXT, TransType TEXT, RequestedBy TEXT, "
            "LocationID TEXT, RoomID TEXT, InventoryCode TEXT, StockInventoryCode TEXT, "
            "RevenueID TEXT, RequestNum TEXT, Remarks TEXT, ReturnFlag TEXT"),
        {}, { QStringLiteral("ItemID, LocationID"), QStringLiteral("RefNum") });
    w.table(QStringLiteral("CARDIO.tbHrtRequestItems"),
        QStringLiteral(
            "RequestNum TEXT, RevenueID TEXT, TransDate TEXT, HospNum TEXT, IDNum TEXT, LocationID TEXT, "
            "ItemID TEXT, Quantity MONEY, Amount MONEY, RoomID TEXT, RefNum TEXT, NurseRequest TEXT, "
            "DoctorID TEXT"),
        {}, { QStringLiteral("RequestNum") });
}

} // namespace HospitalDb::SchemaSteps
