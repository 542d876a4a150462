/*
 * Answers the questions a charging window asks before anything is saved, by SELECT alone. Each
 * handler takes its arguments by position, binds them as query parameters or hands them to
 * accountColumn, and returns either the rows found or a single value built by oneValue, which is
 * null when nothing is known. The handlers keep no state between calls and need no order among
 * themselves. The registration block at the end ties each one to the procedure name callers use.
 * The slip query alone is visible outside, so that the charge saves can prepare it ahead.
 */
#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// The charging windows' lookups: exams, charge slips, charges already made, HMO classes and rates, accounts.
namespace HospitalDb::Procs {

// A namespace-level const is private to its source file by default; extern lets prepareChargeSaves
// use this same text. Both markers take the same slip number, and LIMIT 1 covers the whole union,
// so a slip found in both tables still gives one row.
extern const QString UsedChargeSlip
    = QStringLiteral("SELECT RefNum FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = ? "
                     "UNION ALL SELECT RefNum FROM BILLING.tbBillCharges WHERE RefNum = ? LIMIT 1");

namespace {

// Request statuses: "C" cancelled, "R" result released.
const QString OpenRequest = QStringLiteral("COALESCE(R.Status, '') NOT IN ('C', 'R')");

// The charge-slip number when a request or a charge already carries it (a doctor's fee charged
// alone has no request); no row when it is free.
Rows usedChargeSlip(const SqlConnection &c, const QStringList &args)
{
    const QString slip = key(args.at(0)).trimmed();
    // A blank slip counts as free: the answer has the RefNum column but no row, and the tables are
    // not searched for blank numbers.
    if (slip.isEmpty())
        return Rows({ QStringLiteral("RefNum") });
    return c.query(UsedChargeSlip, { slip, slip });
}

// Takes the department first, then the item. The outer join keeps an exam whose section has no row
// in tbRadioSection; its Section is then null.
Rows loadExamEntry(const SqlConnection &c, const QStringList &args)
{
    return c.query(
        QStringLiteral("SELECT E.ItemID AS ExamID, E.Description AS Exam, E.SectionID, "
                       "S.RadioSection AS Section, E.RateA, E.RateB, E.RateC, E.RateD, E.RateE, E.Status, "
                       "E.Classification, E.FixRate, E.ReportGroup, E.ReportGroupName "
                       "FROM RADIOLOGY.tbBillExamListing E LEFT OUTER JOIN RADIOLOGY.tbRadioSection S "
                       "ON S.RadioSectionID = E.SectionID WHERE E.RevenueID = ? AND E.ItemID = ?"),
        { key(args.at(0)), key(args.at(1)) });
}

// Searches by item alone, so an item listed under several departments gives one row for each
// listing, lowest RevenueID first.
Rows checkSectionID(const SqlConnection &c, const QStringList &args)
{
    return c.query(
        QStringLiteral("SELECT COALESCE(SectionID, '') AS SectionID FROM RADIOLOGY.tbBillExamListing "
                       "WHERE ItemID = ? ORDER BY RevenueID"),
        { key(args.at(0)) });
}

Rows pendingRequestPatient(const SqlConnection &c, const QStringList &args)
{
    // The text ends in AND because OpenRequest completes it, and that condition needs the table to
    // be aliased R. Its COALESCE keeps requests with a null status, which NOT IN alone would drop.
    return c.query(
        QStringLiteral("SELECT R.RequestNum, R.ItemID, R.Description, R.TransDate "
                       "FROM RADIOLOGY.tbRadiologyRequests R WHERE R.IdNum = ? AND R.RevenueID = ? AND ")
            + OpenRequest,
        { key(args.at(0)), key(args.at(1)) });
}

// Hands on the account rows themselves under the column name Class, whereas isHMOByClass reduces
// the same column to one value.
Rows checkIfHMO(const SqlConnection &c, const QStringList &args)
{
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
    // No account row and a null SpecialHMO both become null, so the caller cannot tell them apart.
    return oneValue(
        QStringLiteral("HMO"), row.isEmpty() || row.isNull(0, u"SpecialHMO") ? QVariant() : row.value(0, 0));
}

// '1' for an emergency admission or visit, '0' for another known patient, null for a number
// nobody has.
Rows checkIfERPatient(const SqlConnection &c, const QStringList &args)
{
    const QString idNum = key(args.at(0));
    // The outer join and COALESCE let an admission without a tbPatient2 row answer '0'; an inner
    // join would make that patient look unknown.
    const Rows found = c.query(
        QStringLiteral(
            "SELECT CASE WHEN COALESCE(P2.AdmissionTypeID, '') = 'ER' THEN '1' ELSE '0' END AS IsER "
            "FROM PATIENT_DATA.tbPatient P LEFT OUTER JOIN PATIENT_DATA.tbPatient2 P2 ON P2.IDNum = P.IDNum "
            "WHERE P.IDNum = ? "
            "UNION ALL SELECT CASE WHEN COALESCE(O.OPDStatus, '') = 'ER' THEN '1' ELSE '0' END AS IsER "
            "FROM PATIENT_DATA.tbOutPatient O WHERE O.IDNum = ?"),
        { idNum, idNum });
    return oneValue(QStringLiteral("IsERPatient"), found.isEmpty() ? QVariant() : found.value(0, 0));
}

Rows searchAccount(const SqlConnection &c, const QStringList &args)
{
    return accountColumn(c, QStringLiteral("AccountNum, Company AS company"), args.at(0));
}

// The patient's charges for the item in the department, latest first, at the price list's
// cash rate.
Rows currentCharges(const SqlConnection &c, const QStringList &args)
{
    // Reads requests, not billing rows, and prices them at today's RateA, or 0 when the exam is no
    // longer listed. Requests with status X or R are returned, those with C are not.
    return c.query(
        QStringLiteral("SELECT R.TransDate AS DateCharge, COALESCE(E.RateA, 0) AS Amount "
                       "FROM RADIOLOGY.tbRadiologyRequests R LEFT OUTER JOIN RADIOLOGY.tbBillExamListing E "
                       "ON E.RevenueID = R.RevenueID AND E.ItemID = R.ItemID "
                       "WHERE R.IdNum = ? AND R.RevenueID = ? AND R.ItemID = ? "
                       "AND COALESCE(R.Status, '') <> 'C' ORDER BY R.TransDate DESC"),
        { key(args.at(0)), key(args.at(1)), key(args.at(2)) });
}

// Takes the item before the department, the reverse of loadExamEntry. An item without a special
// rate gives no row.
Rows specialHMORates(const SqlConnection &c, const QStringList &args)
{
    return c.query(QStringLiteral("SELECT Rate FROM RADIOLOGY.tbRadioSpecialHMORates "
                                  "WHERE ItemID = ? AND RevenueID = ? AND SpecialHMO = ?"),
        { key(args.at(0)), key(args.at(1)), key(args.at(2)) });
}

} // namespace

// The number is one more than the highest argument index the handler reads: currentCharges reads
// up to args.at(2), hence 3. Change both together.
PROCEDURE_GROUP(radiology, Charging)
{
    add(QStringLiteral("RADIOLOGY..spRadio_CheckCSlip"), 1, usedChargeSlip, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_LoadExamEntry"), 2, loadExamEntry, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology..spRadio_CheckSectionID"), 1, checkSectionID,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_PendingRequestPatient"), 2, pendingRequestPatient,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"), 1, checkIfHMO, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology.dbo.fn_RadIsHMObyClass"), 1, isHMOByClass, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology.dbo.fn_Radio_CheckIfSpecialHMO"), 1, specialHMO,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology.dbo.fn_CheckIfERPatient"), 1, checkIfERPatient,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology..spRadio_SearchAccount"), 1, searchAccount, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology..sp_Check_CurrentCharges"), 3, currentCharges,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology..Radio_SpecialHMORates"), 3, specialHMORates,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
