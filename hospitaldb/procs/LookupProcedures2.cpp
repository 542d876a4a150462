/*
 * Answers look-ups about exams, patient accounts, visits and charges, and stores the request items
 * of the heart department. Control comes in through the names registered at the end; each handler
 * turns its positional arguments into bound values of one statement. The account look-ups share
 * accountColumn() and differ in the column they ask for and in what they return for a patient
 * without an account: no row, or one row with a null. saveHeartRequestItem() is the only handler
 * that writes, and it checks its numbers first.
 */
#include "Procedures.h"

#include "RadError.h"
#include "SqlConnection.h"

#include <QHash>

namespace HospitalDb::Procs {
namespace {

Rows oneValue(const QString &column, const QVariant &value)
{
    Rows rows({ column });
    rows.append({ value });
    return rows;
}

// Request statuses: "C" cancelled, "R" result released.
const QString OpenRequest = QStringLiteral("COALESCE(R.Status, '') NOT IN ('C', 'R')");

Rows loadExamEntry(const SqlConnection &c, const QStringList &args)
{
    // The outer join keeps an exam whose section has no row of its own; its Section is then null.
    return c.query(
        QStringLiteral("SELECT E.ItemID AS ExamID, E.Description AS Exam, E.SectionID, "
                       "S.RadioSection AS Section, E.RateA, E.RateB, E.RateC, E.RateD, E.RateE, E.Status, "
                       "E.Classification, E.FixRate, E.ReportGroup, E.ReportGroupName "
                       "FROM RADIOLOGY.tbBillExamListing E LEFT OUTER JOIN RADIOLOGY.tbRadioSection S "
                       "ON S.RadioSectionID = E.SectionID WHERE E.RevenueID = ? AND E.ItemID = ?"),
        { key(args.at(0)), key(args.at(1)) });
}

Rows checkSectionID(const SqlConnection &c, const QStringList &args)
{
    // The item code is matched without a department, so an item listed in several gives one row
    // for each, in the order of RevenueID.
    return c.query(
        QStringLiteral("SELECT COALESCE(SectionID, '') AS SectionID FROM RADIOLOGY.tbBillExamListing "
                       "WHERE ItemID = ? ORDER BY RevenueID"),
        { key(args.at(0)) });
}

// The file number of each section is a column of the patient's master record; "XM" (exams of
// section type H) files under the X-ray number.
Rows searchFileNum(const SqlConnection &c, const QStringList &args)
{
    static const QHash<QString, QString> columns {
        { QStringLiteral("XR"), QStringLiteral("XRayNum") },
        { QStringLiteral("XM"), QStringLiteral("XRayNum") },
        { QStringLiteral("CT"), QStringLiteral("CTNum") },
        { QStringLiteral("US"), QStringLiteral("UltraNum") },
        { QStringLiteral("MR"), QStringLiteral("MRINum") },
        { QStringLiteral("MM"), QStringLiteral("MAMMONum") },
        { QStringLiteral("OB"), QStringLiteral("OBNum") },
        { QStringLiteral("NU"), QStringLiteral("NucNum") },
    };
    // The code is upper-cased to match the keys above, so "us" finds UltraNum.
    const QString column = columns.value(key(args.at(0)).toUpper());
    // An unknown department gives the FileNum heading with no rows, the same as a patient who has
    // no number there.
    if (column.isEmpty())
        return Rows({ QStringLiteral("FileNum") });
    // A column name can't be a bound value, so it is written into the text; it comes from the
    // fixed table above, not from the argument. The one arg() fills both places of %1. The second
    // argument, args.at(1), is not read.
    return c.query(QStringLiteral("SELECT %1 AS FileNum FROM PATIENT_DATA.tbMaster WHERE HospNum = ? "
                                  "AND COALESCE(%1, '') <> ''")
                       .arg(column),
        { key(args.at(2)) });
}

Rows executivePackage(const SqlConnection &c, const QStringList &args)
{
    // Both joins are inner, so an admission without a package gives no row. Out-patients are not
    // looked at.
    return c.query(QStringLiteral("SELECT K.Package FROM PATIENT_DATA.tbPatient P "
                                  "JOIN BUILD_FILE.tbCoExecutivePackage K ON K.PackageID = P.PackageID "
                                  "WHERE P.IDNum = ?"),
        { key(args.at(0)) });
}

Rows pendingRequestPatient(const SqlConnection &c, const QStringList &args)
{
    // OpenRequest names its column as R.Status, so the request table must keep the alias R here. A
    // null status counts as open: the COALESCE in that condition makes it an empty text, where a
    // plain NOT IN on null would drop the row.
    return c.query(
        QStringLiteral("SELECT R.RequestNum, R.ItemID, R.Description, R.TransDate "
                       "FROM RADIOLOGY.tbRadiologyRequests R WHERE R.IdNum = ? AND R.RevenueID = ? AND ")
            + OpenRequest,
        { key(args.at(0)), key(args.at(1)) });
}

Rows accountColumn(const SqlConnection &c, const QString &select, const QString &idNum)
{
    // `select` becomes part of the statement, so callers pass fixed column text only; the
    // patient's number is bound. The aliases in that text are the column names the result carries.
    return c.query(QStringLiteral("SELECT %1 FROM PATIENT_DATA.tbPatientAccount WHERE IDNum = ?").arg(select),
        { key(idNum) });
}

Rows checkIfHMO(const SqlConnection &c, const QStringList &args)
{
    // Returns the account's row as found, so a patient without an account gives no row;
    // isHMOByClass() reads the same column but answers with one row in any case.
    return accountColumn(c, QStringLiteral("HMOClass AS Class"), args.at(0));
}

Rows isHMOByClass(const SqlConnection &c, const QStringList &args)
{
    return oneValue(QStringLiteral("HMOClass"),
        accountColumn(c, QStringLiteral("HMOClass"), args.at(0)).first(u"HMOClass"));
}

Rows specialHMO(const SqlConnection &c, const QStringList &args)
{
    const Rows row = accountColumn(c, QStringLiteral("SpecialHMO"), args.at(0));
    // A missing account and a null SpecialHMO both become a null in the single row, so the caller
    // can't tell them apart. The statement selects one column, hence value(0, 0).
    return oneValue(
        QStringLiteral("HMO"), row.isEmpty() || row.isNull(0, u"SpecialHMO") ? QVariant() : row.value(0, 0));
}

Rows searchAccount(const SqlConnection &c, const QStringList &args)
{
    return accountColumn(c, QStringLiteral("AccountNum, Company AS company"), args.at(0));
}

Rows checkCompany(const SqlConnection &c, const QStringList &args)
{
    // An account whose company is null or blank is left out, so a row means there is a company.
    return c.query(QStringLiteral("SELECT FundCompany FROM PATIENT_DATA.tbPatientAccount "
                                  "WHERE IDNum = ? AND COALESCE(FundCompany, '') <> ''"),
        { key(args.at(0)) });
}

Rows oldAccounts(const SqlConnection &c, const QStringList &args)
{
    // Reads the balance stored on the account; nothing is added up here, although the procedure is
    // registered under a name that says it computes.
    return accountColumn(c, QStringLiteral("OldBalance AS Amount"), args.at(0));
}

Rows checkParvisa(const SqlConnection &c, const QStringList &args)
{
    // A null flag reads as '0', but a number that isn't an out-patient registration gives no row
    // rather than '0'.
    return c.query(QStringLiteral("SELECT COALESCE(Parvisa, '0') AS IsParvisa FROM PATIENT_DATA.tbOutPatient "
                                  "WHERE IDNum = ?"),
        { key(args.at(0)) });
}

// '1' for an emergency admission or visit, '0' for another known patient, null for a number
// nobody has.
Rows checkIfERPatient(const SqlConnection &c, const QStringList &args)
{
    const QString idNum = key(args.at(0));
    // The outer join keeps an admission that has no tbPatient2 row, which then counts as '0'
    // instead of as an unknown number. The CASE settles each row, so an AdmissionTypeID or
    // OPDStatus of 'ER' gives '1' and anything else, null included, '0'.
    const Rows found = c.query(
        QStringLiteral(
            "SELECT CASE WHEN COALESCE(P2.AdmissionTypeID, '') = 'ER' THEN '1' ELSE '0' END AS IsER "
            "FROM PATIENT_DATA.tbPatient P LEFT OUTER JOIN PATIENT_DATA.tbPatient2 P2 ON P2.IDNum = P.IDNum "
            "WHERE P.IDNum = ? "
            "UNION ALL SELECT CASE WHEN COALESCE(O.OPDStatus, '') = 'ER' THEN '1' ELSE '0' END AS IsER "
            "FROM PATIENT_DATA.tbOutPatient O WHERE O.IDNum = ?"),
        { idNum, idNum });
    // Only the first row counts, should both tables hold the number.
    return oneValue(QStringLiteral("IsERPatient"), found.isEmpty() ? QVariant() : found.value(0, 0));
}

Rows opdClassification(const SqlConnection &c, const QStringList &args)
{
    return c.query(QStringLiteral("SELECT RateType FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"),
        { key(args.at(0)) });
}

// The patient's charges for the item in the department, latest first, at the price list's
// cash rate.
Rows currentCharges(const SqlConnection &c, const QStringList &args)
{
    // Amount is the rate on the price list now, not what was charged on the day, and it is 0 for
    // an item no longer listed. The COALESCE on the status keeps requests whose status is null,
    // which a bare comparison with 'C' would drop.
    return c.query(
        QStringLiteral("SELECT R.TransDate AS DateCharge, COALESCE(E.RateA, 0) AS Amount "
                       "FROM RADIOLOGY.tbRadiologyRequests R LEFT OUTER JOIN RADIOLOGY.tbBillExamListing E "
                       "ON E.RevenueID = R.RevenueID AND E.ItemID = R.ItemID "
                       "WHERE R.IdNum = ? AND R.RevenueID = ? AND R.ItemID = ? "
                       "AND COALESCE(R.Status, '') <> 'C' ORDER BY R.TransDate DESC"),
        { key(args.at(0)), key(args.at(1)), key(args.at(2)) });
}

Rows specialHMORates(const SqlConnection &c, const QStringList &args)
{
    // The item comes first and the department second, the reverse of loadExamEntry(); swapped
    // arguments would simply find no rate.
    return c.query(QStringLiteral("SELECT Rate FROM RADIOLOGY.tbRadioSpecialHMORates "
                                  "WHERE ItemID = ? AND RevenueID = ? AND SpecialHMO = ?"),
        { key(args.at(0)), key(args.at(1)), key(args.at(2)) });
}

// Arguments: request, department, date, hospital number, visit, location, item, quantity,
// amount, room, slip, nurse's request, doctor.
Rows saveHeartRequestItem(const SqlConnection &c, const QStringList &args)
{
    bool quantityOk = false;
    bool amountOk = false;
    const double quantity = args.at(7).toDouble(&quantityOk);
    const double amount = args.at(8).toDouble(&amountOk);
    // Checked before the INSERT, so a bad quantity or amount stores nothing; without the check a
    // failed conversion would be saved as 0.
    if (!quantityOk || !amountOk)
        throw DbError(QStringLiteral("Error converting data type varchar to numeric."));
    // The thirteen values follow the column list in order, with the parsed numbers in the eighth
    // and ninth places. The rest are stored as sent, not passed through key() as the look-ups do
    // with their codes.
    c.execute(QStringLiteral(
                  "INSERT INTO CARDIO.tbHrtRequestItems (RequestNum, RevenueID, TransDate, HospNum, IDNum, "
                  "LocationID, ItemID, Quantity, Amount, RoomID, RefNum, NurseRequest, DoctorID) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { args.at(0), args.at(1), args.at(2), args.at(3), args.at(4), args.at(5), args.at(6), quantity,
            amount, args.at(9), args.at(10), args.at(11), args.at(12) });
    return {};
}

} // namespace

void registerLookupProcedures2()
{
    // The number beside each handler must cover the highest position it reads:
    // spRadio_SearchFileNum needs 3 because its handler reads args.at(2), even though it skips
    // args.at(1).
    add(QStringLiteral("RADIOLOGY..spRadio_LoadExamEntry"), 2, loadExamEntry);
    add(QStringLiteral("Radiology..spRadio_CheckSectionID"), 1, checkSectionID);
    add(QStringLiteral("Radiology..spRadio_SearchFileNum"), 3, searchFileNum);
    add(QStringLiteral("Build_File..sp_Build_GetExecutivePackage"), 1, executivePackage);
    add(QStringLiteral("RADIOLOGY..spRadio_PendingRequestPatient"), 2, pendingRequestPatient);
    add(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"), 1, checkIfHMO);
    add(QStringLiteral("Radiology.dbo.fn_RadIsHMObyClass"), 1, isHMOByClass);
    add(QStringLiteral("Radiology.dbo.fn_Radio_CheckIfSpecialHMO"), 1, specialHMO);
    add(QStringLiteral("Radiology.dbo.fn_CheckIfERPatient"), 1, checkIfERPatient);
    add(QStringLiteral("Laboratory..Lab_CheckParvisa"), 1, checkParvisa);
    add(QStringLiteral("PATIENT_DATA..sp_Get_OPD_Classification"), 1, opdClassification);
    add(QStringLiteral("Radiology..spRadio_SearchAccount"), 1, searchAccount);
    add(QStringLiteral("Billing..sp_Pars_CheckCompany"), 1, checkCompany);
    add(QStringLiteral("Radiology..sp_Check_CurrentCharges"), 3, currentCharges);
    add(QStringLiteral("PATIENT_DATA..sp_Adm_ComputePatientsOldAccounts"), 1, oldAccounts);
    add(QStringLiteral("Radiology..Radio_SpecialHMORates"), 3, specialHMORates);
    add(QStringLiteral("Cardio.dbo.spHrt_SaveRequestItems"), 13, saveHeartRequestItem);
}

} // namespace HospitalDb::Procs
