/*
 * Loads the reference data that the lookups search: exams, doctors, technologists, supply
 * departments with their stock, and companies. The price list is the source for exams: rows go in
 * there first, get their quantity rule, and are then copied by SQL into either a section's own
 * exam table or the shared table of other revenues. SectionExamTables decides which of the two a
 * section uses, and it also drives matchSectionExamRates, which repeats the rate part of that copy
 * after the price list has changed. The copy takes whatever the price list holds at that moment,
 * so exams loaded earlier are carried over too, while later ones are not.
 */
#include "DemoMasterFiles.h"

#include "DemoLookups.h"

#include "SqlConnection.h"

#include <QStringList>
#include <QVariantList>

namespace HospitalDb {
namespace {

// One row of the price list before its prices are worked out. The two nullable fields end up as
// SQL NULL through text(), which is not the same as an empty string.
struct MasterExam
{
    const char *revenueID;
    const char *itemID;
    const char *description;
    double rateA;
    const char *fixRate; // nullptr: none kept
    const char *classification; // nullptr: none kept
};

// Two more exams per section; one has neither classification nor fixed-rate flag.
const MasterExam MasterExams[] = {
    { "XR", "XR-ABD-UPR", "ABDOMEN UPRIGHT", 400, "N", "A" },
    { "XR", "XR-HAND-AP", "HAND AP/OBLIQUE", 300, nullptr, nullptr },
    { "CT", "CT-CHEST-CO", "CT CHEST WITH CONTRAST", 7800, "Y", "B" },
    { "CT", "CT-ABD-PL", "CT ABDOMEN PLAIN", 6200, "N", nullptr },
    { "US", "US-KUB", "KIDNEY URETER BLADDER ULTRASOUND", 1400, "N", "A" },
    { "US", "US-BREAST", "BREAST ULTRASOUND", 1600, nullptr, "C" },
    { "MR", "MR-SPINE-LS", "MRI LUMBOSACRAL SPINE", 11500, "Y", "A" },
    { "MR", "MR-KNEE", "MRI KNEE", 10200, "N", nullptr },
    { "MM", "MM-UNILAT", "UNILATERAL MAMMOGRAPHY", 1300, "N", "A" },
    { "MM", "MM-SPOT", "SPOT COMPRESSION VIEW", 900, nullptr, nullptr },
    { "OB", "OB-BPS", "BIOPHYSICAL PROFILE", 1500, "N", "A" },
    { "OB", "OB-TVS", "TRANSVAGINAL ULTRASOUND", 1300, "N", "B" },
    { "NU", "NU-BONE", "WHOLE BODY BONE SCAN", 8200, "Y", "A" },
    { "NU", "NU-RENAL", "RENAL SCAN", 5400, "N", nullptr },
};

// Turns a null pointer into a null QVariant that still has the type QString, so it is bound as
// NULL. An empty string stays an empty, non-null value.
QVariant text(const char *value)
{
    return value ? QVariant(QLatin1String(value)) : QVariant(QMetaType::fromType<QString>());
}

// The sections that keep an exam table of their own: section, table, the table's code column.
struct SectionExamTable
{
    const char *section, *table, *id;
};
// These names are pasted into the SQL text, because a table or column name cannot be bound as a
// parameter; they have to stay fixed identifiers from the code. Adding a section here moves its
// exams out of the shared table and into the named one, which needs the same columns as the
// others.
const SectionExamTable SectionExamTables[] = {
    { "CT", "tbCoCTExam", "CTExamID" },
    { "XR", "tbCoXRayExam", "XRayExamID" },
    { "US", "tbCoUltraExam", "UltraExamID" },
    { "NU", "tbCoNucExam", "NucExamID" },
};

// Works in three steps whose order matters: insert the exams, fill in OpenQuantity, then copy to
// the exam masters. Copying before the quantity step would carry a NULL OpenQuantity over and set
// MaxQty to 1 for all the new exams.
void loadMasterExams(const SqlConnection &c)
{
    for (const MasterExam &e : MasterExams) {
        QVariantList values { QLatin1String(e.revenueID), QLatin1String(e.itemID),
            QLatin1String(e.description) };
        values << demoExamPrices(e.rateA);
        // The section code is bound a second time, for SectionID. This makes 3 + 15 + 3 = 21
        // values for the 21 placeholders.
        values << text(e.fixRate) << text(e.classification) << QLatin1String(e.revenueID);
        c.execute(
            QStringLiteral(
                "INSERT INTO RADIOLOGY.tbBillExamListing (RevenueID, ItemID, Description, "
                "RateA, RateB, RateC, RateD, RateE, ReaderFeeA, ReaderFeeB, ReaderFeeC, ReaderFeeD, "
                "ReaderFeeE, ProfFeeA, ProfFeeB, ProfFeeC, ProfFeeD, ProfFeeE, FixRate, Classification, "
                "SectionID, Status, FORMTYPE, isFreeItem, ChargeCount, isEmailCharge) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'A', '1', '0', 0, "
                "'0')"),
            values);
    }
    // Views and films are counted in X-ray, mammography and both ultrasounds, up to 5 a line; the
    // other sections charge one exam a line. The price list and the exam master say the same, so
    // that every charge window takes the same quantity.
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET OpenQuantity = CASE WHEN RevenueID IN "
                             "('XR', 'MM', 'US', 'OB') THEN '1' ELSE '0' END WHERE OpenQuantity IS NULL"));
    // An SQL expression, not a value: it is placed in the SELECT lists below and worked out for
    // each row. An XR exam with OpenQuantity 1 gets MaxQty 5, a CT exam with 0 gets 1.
    const QString most = QStringLiteral("CASE WHEN OpenQuantity = '1' THEN '5' ELSE '1' END");
    // The sections that keep an exam table of their own get every exam of their price list; the
    // others keep theirs in the shared table of other revenues.
    QStringList ownTables;
    for (const auto &[section, table, id] : SectionExamTables) {
        // Rates F to H are copied as well, though the INSERT above does not set them. The
        // in-patient demo sets them in the price list later and then calls matchSectionExamRates
        // to bring these tables level.
        c.execute(
            QStringLiteral("INSERT INTO BUILD_FILE.%1 (%2, Description, RateA, RateB, RateC, RateD, RateE, "
                           "RateF, RateG, RateH, FixRate, Classification, OpenQuantity, MaxQty, isSupply) "
                           "SELECT ItemID, Description, RateA, RateB, RateC, RateD, RateE, RateF, RateG, "
                           "RateH, FixRate, Classification, OpenQuantity, %3, '0' "
                           "FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = ?")
                .arg(QLatin1String(table), QLatin1String(id), most),
            { QLatin1String(section) });
        // Collects the section codes as quoted SQL literals, giving 'CT', 'XR', 'US', 'NU' for the
        // NOT IN list below.
        ownTables << QStringLiteral("'%1'").arg(QLatin1String(section));
    }
    // Takes what the loop left out, such as the MR, MM and OB exams, provided that their code is
    // listed in tbRadiologyRevenues. No rates go into this table, so matchSectionExamRates has
    // nothing to update here.
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherSectionID, OtherRevenueID, "
                             "Description, OpenQuantity, MaxQty, isSupply) "
                             "SELECT RevenueID, ItemID, Description, OpenQuantity, %1, '0' "
                             "FROM RADIOLOGY.tbBillExamListing WHERE RevenueID IN (SELECT RevenueID FROM "
                             "RADIOLOGY.tbRadiologyRevenues) AND RevenueID NOT IN (%2)")
                  .arg(most, ownTables.join(QStringLiteral(", "))));
}

void loadDoctors(const SqlConnection &c)
{
    // Code, last, first, middle, radiologist, resident, sonologist.
    const char *const doctors[][7] = {
        { "D0202", "AQUINO", "RAMON", "LIM", "Y", nullptr, nullptr },
        { "D0203", "BAUTISTA", "CORAZON", "DIAZ", "Y", nullptr, "Y" },
        { "D0204", "BAUTISTA", "PEDRO", "ANG", "Y", nullptr, nullptr },
        { "R0001", "CASTRO", "JOEL", "MENDOZA", nullptr, "Y", nullptr },
        { "R0002", "D'ANGELO", "MARIA", "REYES", nullptr, "Y", nullptr },
        { "S0001", "ESTRADA", "LOURDES", "TAN", nullptr, nullptr, "Y" },
        { "D0100", "FERNANDEZ", "ANTONIO", "GO", nullptr, nullptr, nullptr },
        { "D0101", "GARCIA", "ELENA", "SY", nullptr, nullptr, nullptr },
        { "D0102", "HERRERA", "MIGUEL", "CHUA", nullptr, nullptr, nullptr },
    };
    // The three role columns are independent: D0203 is both radiologist and sonologist, while
    // D0100 to D0102 have NULL in all three. Binding the values also lets the apostrophe in
    // D'ANGELO through without escaping.
    for (const auto &d : doctors)
        c.execute(QStringLiteral(
                      "INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, Title, LastName, FirstName, "
                      "MiddleName, Radiologist, Resident, Sonologist) VALUES (?, 'M.D.', ?, ?, ?, ?, ?, ?)"),
            { text(d[0]), text(d[1]), text(d[2]), text(d[3]), text(d[4]), text(d[5]), text(d[6]) });
    const char *const techs[][4] = {
        { "T0001", "IBARRA", "NOEL", "A" },
        { "T0002", "JAVIER", "ROSALIE", "A" },
        { "T0003", "JIMENEZ", "CARLO", "A" },
        { "T0009", "KATIGBAK", "OSCAR", "I" },
    };
    for (const auto &t : techs)
        c.execute(
            QStringLiteral("INSERT INTO BUILD_FILE.tbCoRadTech (RadTechID, LastName, FirstName, Status) "
                           "VALUES (?, ?, ?, ?)"),
            { text(t[0]), text(t[1]), text(t[2]), text(t[3]) });
}

void loadSupplies(const SqlConnection &c)
{
    // Charge departments that are not radiology sections: supplies, medicines and doctors' fees.
    const char *const departments[][6] = {
        { "CS", "CENTRAL SUPPLY", "CSR", "CSR-INV", "1", "0" },
        { "PH", "PHARMACY", "PHA", "PHA-INV", "1", "1" },
        { "RD", "READER'S FEE", nullptr, nullptr, "0", "0" },
        { "MD", "PROFESSIONAL FEE", nullptr, nullptr, "0", "0" },
    };
    // The revenue code serves as department code too, and with a 4 in front as account code, so CS
    // gets 4CS. The reader's and professional fees have no stock location and do not search the
    // inventory; the locations CSR and PHA of the other two are created just below.
    for (const auto &d : departments)
        c.execute(
            QStringLiteral(
                "INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, ItemName, DepartmentCode, "
                "LocationID, InvCode, SearchInventory, CashCommunication, WithItems, AccountCode, "
                "GroupCode, RecordStatus, risactive) VALUES (?, ?, ?, ?, ?, ?, ?, 'Y', ?, 'SUP', 'A', '1')"),
            { text(d[0]), text(d[1]), text(d[0]), text(d[2]), text(d[3]), text(d[4]), text(d[5]),
                QStringLiteral("4%1").arg(QLatin1String(d[0])) });
    // The charge windows take supplies from the stock rooms; the wards' pharmacy and central-supply
    // orders from the dispensing locations "20" and "21".
    for (const auto &[location, name] :
        { std::pair { "CSR", "CENTRAL SUPPLY ROOM" }, std::pair { "PHA", "PHARMACY STOCK ROOM" },
            std::pair { "20", "PHARMACY" }, std::pair { "21", "CENTRAL SUPPLY" } })
        c.execute(
            QStringLiteral("INSERT INTO INVENTORY.tbInvLocation (LocationID, LocationName, InventoryType) "
                           "VALUES (?, ?, 'S')"),
            { QLatin1String(location), QLatin1String(name) });
    // Stock of one item at one location. The same id may appear once for each location, so an item
    // is identified by id and location together.
    struct Item
    {
        const char *id;
        const char *location;
        const char *name;
        double price;
        double onHand;
        const char *film;
    };
    // Item 10001 has 400 on hand in CSR and 150 in location 21, at the same price in both. Film
    // 10005 has none on hand.
    const Item items[] = {
        { "10001", "CSR", "SYRINGE 10CC", 18.5, 400, "N" },
        { "10002", "CSR", "IV CANNULA G22", 65, 120, "N" },
        { "10003", "CSR", "X-RAY FILM 14X17", 95, 300, "Y" },
        { "10004", "CSR", "X-RAY FILM 10X12", 70, 250, "Y" },
        { "10005", "CSR", "X-RAY FILM 8X10", 55, 0, "Y" },
        { "20001", "PHA", "IOHEXOL 350MG/ML 50ML", 1450, 40, "N" },
        { "20002", "PHA", "BARIUM SULFATE 340G", 620, 25, "N" },
        { "20003", "PHA", "LIDOCAINE 2% 5ML", 48, 90, "N" },
        { "10001", "21", "SYRINGE 10CC", 18.5, 150, "N" },
        { "10002", "21", "IV CANNULA G22", 65, 60, "N" },
        { "20001", "20", "IOHEXOL 350MG/ML 50ML", 1450, 12, "N" },
        { "20002", "20", "BARIUM SULFATE 340G", 620, 10, "N" },
        { "20003", "20", "LIDOCAINE 2% 5ML", 48, 30, "N" },
    };
    for (const Item &i : items)
        c.execute(
            QStringLiteral("INSERT INTO INVENTORY.tbInvMaster (ItemID, LocationID, ItemName, SellingPrice, "
                           "OnHand, IsFilm) VALUES (?, ?, ?, ?, ?, ?)"),
            { QLatin1String(i.id), QLatin1String(i.location), QLatin1String(i.name), i.price, i.onHand,
                QLatin1String(i.film) });
}

void loadCompanies(const SqlConnection &c)
{
    const char *const companies[][3] = {
        { "C001", "ACME MANUFACTURING CORP.", "N" },
        { "C002", "PACIFIC SHIPPING LINES", "N" },
        { "H001", "MEDICARD HEALTH PLAN", "Y" },
        { "H002", "MAXICARE HEALTHCARE", "Y" },
        { "H003", "PHILCARE HMO", "Y" },
    };
    for (const auto &co : companies)
        c.execute(
            QStringLiteral("INSERT INTO BILLING.tbCoCompany (CompanyID, Company, HMO) VALUES (?, ?, ?)"),
            { text(co[0]), text(co[1]), text(co[2]) });
}

} // namespace

// Updates rows that are already there and adds none, so loadMasterExams has to have filled the
// tables first. Every row of a table is updated; an exam that has no match in the price list would
// end up with NULL rates.
void matchSectionExamRates(const SqlConnection &c)
{
    for (const auto &[section, table, id] : SectionExamTables) {
        QStringList rates;
        // Builds one assignment for each rate column. For CT and A it reads RateA = (SELECT
        // e.RateA ... AND e.ItemID = CTExamID), where CTExamID is the column of the row being
        // updated.
        for (const QChar rate : QStringLiteral("ABCDEFGH"))
            rates << QStringLiteral("Rate%1 = (SELECT e.Rate%1 FROM RADIOLOGY.tbBillExamListing e WHERE "
                                    "e.RevenueID = ? AND e.ItemID = %2)")
                         .arg(rate)
                         .arg(QLatin1String(id));
        // Each of the eight subqueries has its own placeholder for the section, so the same code
        // is bound eight times. The count has to follow the number of letters in the loop above.
        c.execute(QStringLiteral("UPDATE BUILD_FILE.%1 SET %2")
                      .arg(QLatin1String(table), rates.join(QStringLiteral(", "))),
            QVariantList(8, QString::fromLatin1(section)));
    }
}

// The exams need demoExamPrices and the price list only; the other three loaders do not read what
// an earlier one wrote.
void loadMasterFileDemo(const SqlConnection &c)
{
    loadMasterExams(c);
    loadDoctors(c);
    loadSupplies(c);
    loadCompanies(c);
}

} // namespace HospitalDb
