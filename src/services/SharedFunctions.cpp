/*
 * Runs small queries and procedure calls for the windows over the current connection. The two
 * methods for the ongoing mark first bring the department list in line with the section asked for,
 * then find that section's request table by its code and put the checked name into their SQL,
 * while the values go as parameters. GetPatient works differently: it keeps what it finds in the
 * fields of the object it is called on.
 */
#include "SharedFunctions.h"

#include "Departments.h"
#include "FeeLookups.h"
#include "Globals.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Windows.h"

#include <QLocale>

namespace {
// The comparison is exact, so a code that differs only by a trailing blank also causes a reload.
void reloadDepartmentsFor(const QString &revenueID)
{
    if (revenueID != G().gRevenueID)
        ModFunc::LoadDepartments(true);
}
} // namespace

QString RequestTableOf(const QString &revenueID)
{
    const Rows row = CurrentConnection().query(
        QStringLiteral("SELECT RequestTableName FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?"),
        { revenueID });
    // Without a row there is no table name for the caller's SQL, so the call ends here, before any
    // statement on a request table runs.
    if (row.isEmpty())
        throw RadError(QStringLiteral("Unknown department '%1'.").arg(revenueID));
    // A table name cannot be a bound parameter and has to become part of the SQL text, which is
    // why it is checked here, once for all callers.
    return ModFunc::CheckedTableName(row.text(0, u"RequestTableName"));
}

double clsFunction::ReaderRate(
    const QString &strGrevenueid, const QString &strCode, const QString &strClassID) const
{
    if (strGrevenueid != QLatin1String("HS"))
        return 0;
    return CurrentConnection()
        .query(QStringLiteral("SELECT %1 AS Fee FROM BUILD_FILE.TBCOHSEXAM WHERE HSEXAMID = ?")
                   .arg(ModFunc::RateColumn(QStringLiteral("ProfFee"), strClassID, 'E')),
            { strCode })
        .first(u"Fee")
        .toDouble();
}

void clsFunction::SaveRequestItems(const QString &strRequestnum, const QString &strHospnum,
    const QString &strIdNum, const QString &strTransDate, const QString &strItemID, double dblQuantity,
    double dblAmount, const QString &strRefNum, const QString &strNurseRequest, const QString &strDoctorsID,
    const QString &strRoomID, const QString &strLocationID, const QString &strRevenueID) const
{
    // Gives the shortest digits that read back as the same number, never with an exponent: 1500000
    // becomes "1500000", where the default format of QString::number would give "1.5e+06".
    const auto plain
        = [](double value) { return QString::number(value, 'f', QLocale::FloatingPointShortest); };
    try {
        // The values go by position in the procedure's order, which is not this method's: the
        // revenue code comes second and the date stands before the hospital number.
        CurrentConnection().callProc(QStringLiteral("Cardio.dbo.spHrt_SaveRequestItems"),
            { strRequestnum, strRevenueID, strTransDate, strHospnum, strIdNum, strLocationID, strItemID,
                plain(dblQuantity), plain(dblAmount), strRoomID, strRefNum, strNurseRequest, strDoctorsID });
    } catch (const RadError &e) {
        // Only a RadError ends here; an exception of another type still reaches the caller.
        Ui::MsgBox(QStringLiteral("ERROR : ") + e.description(), Ui::Information, QStringLiteral("Message"));
    }
}

// Searches, offers the pick list when nothing is found, and searches again with the picked number,
// until a row turns up or nothing is picked. The caller's searchText keeps the last picked number
// even if a later round is cancelled, and on false the fields still hold the patient of the last
// successful search.
bool clsFunction::GetPatient(const QString &patientType, QString &searchText)
{
    for (;;) {
        const Rows found
            = CurrentConnection().callProc(QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient"),
                { G().gRevenueID, patientType, QStringLiteral("2"), searchText });
        if (!found.isEmpty()) {
            HospNum = found.text(0, u"HospNum");
            IdNum = found.text(0, u"IdNum");
            RoomID = found.text(0, u"RoomID");
            AccountNum = found.text(0, u"AccountNum");
            FullName = found.text(0, u"FullName");
            LastName = found.text(0, u"LastName");
            FirstName = found.text(0, u"FirstName");
            MiddleName = found.text(0, u"MiddleName");
            RequestDoctor = found.text(0, u"RequestDoctor");
            Age = found.text(0, u"Age");
            return true;
        }
        const QString picked = Windows::showModal(QStringLiteral("frmListPrevPatients"),
            { { QStringLiteral("Patient_Type"), patientType }, { QStringLiteral("POption"), 1 },
                { QStringLiteral("SearchString"), searchText } })
                                   .value(QStringLiteral("Idnumber"))
                                   .toString();
        // A result without an "Idnumber" also reads as empty text, so it ends the search just as a
        // cancel does.
        if (picked.isEmpty())
            return false;
        searchText = picked;
    }
}

// COALESCE makes a null type empty text, so a location without a type reads the same as one
// without a row.
QString clsFunction::Get_InventoryType(const QString &locationID) const
{
    return CurrentConnection()
        .query(
            QStringLiteral("SELECT COALESCE(InventoryType, '') AS InventoryType FROM INVENTORY.tbInvLocation "
                           "WHERE LocationID = ?"),
            { locationID.trimmed() })
        .first(u"InventoryType");
}

void clsFunction::UpdateRequestAsOngoingResult(
    const QString &requestNum, const QString &hospNum, const QString &revenueID, const QString &mark) const
{
    reloadDepartmentsFor(revenueID);
    // Only the user's own code can be written as a mark. With gLogUserCode "E12", a mark of "E12"
    // is stored, while "N" or a colleague's code clears the field.
    const QString value = mark == G().gLogUserCode ? mark : QString(QLatin1String(""));
    const QString table = RequestTableOf(revenueID);
    CurrentConnection().execute(QStringLiteral("UPDATE RADIOLOGY.%1 SET isResultOngoing = ? "
                                               "WHERE HospNum = ? AND RequestNum = ?")
                                    .arg(table),
        { value, hospNum, requestNum.toLongLong() });
    // The monitoring list reads the mark from the requests of all sections.
    if (table.compare(QLatin1String("tbRadiologyRequests"), Qt::CaseInsensitive) != 0)
        CurrentConnection().execute(
            QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET isResultOngoing = ? "
                           "WHERE HospNum = ? AND RequestNum = ? AND RevenueID = ?"),
            { value, hospNum, requestNum.toLongLong(), revenueID });
}

// The employee code is part of the WHERE clause, so a request marked by somebody else gives "N"
// just as an unmarked one does.
QString clsFunction::isRequestOngoing(const QString &requestNum, const QString &hospNum,
    const QString &revenueID, const QString &employeeCode) const
{
    reloadDepartmentsFor(revenueID);
    const Rows row = CurrentConnection().query(
        QStringLiteral("SELECT COALESCE(isResultOngoing, '') AS isResultOngoing FROM RADIOLOGY.%1 "
                       "WHERE HospNum = ? AND RequestNum = ? AND COALESCE(isResultOngoing, '') = ?")
            .arg(RequestTableOf(revenueID)),
        { hospNum, requestNum.toLongLong(), employeeCode });
    return row.isEmpty() ? QStringLiteral("N") : row.text(0, u"isResultOngoing");
}

clsFunction &gFunction()
{
    static clsFunction instance;
    return instance;
}

// This is a separate object from gFunction(), so a patient loaded through one does not replace the
// patient held by the other.
clsFunction &gPatientHolder()
{
    static clsFunction instance;
    return instance;
}
