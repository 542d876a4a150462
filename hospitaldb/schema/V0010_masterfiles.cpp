#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The master files the code searches read: the exam tables of the sections that keep their own,
// the kinds of doctor, the technologists, the companies and the inventory items with their stock,
// and what a revenue code tells a charge line. Each list is searched by its code and by the
// upper-cased start of its name, so each has an index over that expression.
void V0010_masterfiles(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString rates = lettered(QStringLiteral("Rate"), 'A', 'H', QStringLiteral("MONEY"));
    for (const auto &[table, prefix] : { std::pair { "BUILD_FILE.tbCoCTExam", "CTExam" },
             std::pair { "BUILD_FILE.tbCoXRayExam", "XRayExam" },
             std::pair { "BUILD_FILE.tbCoUltraExam", "UltraExam" },
             std::pair { "BUILD_FILE.tbCoNucExam", "NucExam" } }) {
        const QString id = QLatin1String(prefix) + QStringLiteral("ID");
        w.table(QLatin1String(table),
            id + QStringLiteral(" TEXT NOT NULL, Description TEXT, ") + rates
                + QStringLiteral(", FixRate TEXT, Classification TEXT"),
            id);
        w.expressionIndex(QLatin1String(table), QStringLiteral("UpperDescription"),
            { QStringLiteral("UPPER(Description)") });
    }

    const QString doctors = QStringLiteral("BUILD_FILE.tbCoDoctor");
    w.addColumn(doctors, QStringLiteral("Resident TEXT"));
    w.addColumn(doctors, QStringLiteral("Sonologist TEXT"));
    w.expressionIndex(doctors, QStringLiteral("UpperLastName"), { QStringLiteral("UPPER(LastName)") });

    w.table(QStringLiteral("BUILD_FILE.tbCoRadTech"),
        QStringLiteral(
            "RadTechID TEXT NOT NULL, LastName TEXT, FirstName TEXT, MiddleName TEXT, Status TEXT"),
        QStringLiteral("RadTechID"));
    w.expressionIndex(QStringLiteral("BUILD_FILE.tbCoRadTech"), QStringLiteral("UpperLastName"),
        { QStringLiteral("UPPER(LastName)") });

    const QString revenues = QStringLiteral("BUILD_FILE.tbCoRevenueCode");
    for (const char *column : { "WithItems TEXT", "AccountCode TEXT", "GroupCode TEXT",
             "SearchInventory TEXT", "CashCommunication TEXT", "InvCode TEXT" })
        w.addColumn(revenues, QLatin1String(column));
    w.expressionIndex(revenues, QStringLiteral("UpperItemName"), { QStringLiteral("UPPER(ItemName)") });

    w.table(QStringLiteral("BILLING.tbCoCompany"),
        QStringLiteral("CompanyID TEXT NOT NULL, Company TEXT, HMO TEXT"), QStringLiteral("CompanyID"));
    w.expressionIndex(QStringLiteral("BILLING.tbCoCompany"), QStringLiteral("UpperCompany"),
        { QStringLiteral("UPPER(Company)") });

    w.table(QStringLiteral("INVENTORY.tbInvMaster"),
        QStringLiteral("ItemID TEXT NOT NULL, LocationID TEXT NOT NULL, ItemName TEXT, SellingPrice MONEY, "
                       "OnHand MONEY, IsFilm TEXT"),
        QStringLiteral("LocationID, ItemID"));
    w.expressionIndex(QStringLiteral("INVENTORY.tbInvMaster"), QStringLiteral("UpperItemName"),
        { QStringLiteral("LocationID"), QStringLiteral("UPPER(ItemName)") });
}

} // namespace HospitalDb::SchemaSteps
