/*
 * Answers questions about a patient through stored procedures, database functions and direct
 * queries on the current connection, mostly by comparing the text that comes back with a fixed
 * letter or digit. No answer is kept between calls, so asking for the account number and then the
 * company runs the same procedure twice. The two warnings show a message only for an amount above
 * zero and return nothing, so they cannot tell the caller to stop.
 */
#include "PatientChecks.h"

#include "Departments.h"
#include "Globals.h"
#include "ShownDate.h"
#include "SqlConnection.h"
#include "Ui.h"

namespace {
// Passes the number on as given, while the HMO, charity, ER and patient class checks trim theirs
// first.
Rows account(const QString &idNum)
{
    return CurrentConnection().callProc(QStringLiteral("Radiology..spRadio_SearchAccount"), { idNum });
}

QString function(const QString &name, const QString &argument)
{
    return CurrentConnection().callFunction(name, { argument }).toString();
}
} // namespace

namespace StoredProcs {

QString CheckIfHMO(const QString &idNum)
{
    return CurrentConnection()
        .callProc(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"), { idNum.trimmed() })
        .first(u"Class");
}

// Asks a database function, not the procedure behind CheckIfHMO. The answer is compared untrimmed
// and in exact case, so "p" or empty text gives False.
bool IsHMOByClass(const QString &idNum)
{
    return function(QStringLiteral("Radiology.dbo.fn_RadIsHMObyClass"), idNum.trimmed())
        == QLatin1String("P");
}

bool IsCharityPatient(const QString &idNum)
{
    // Returns before the procedure call, so the Laboratory database is not needed while the check
    // is off.
    if (!G().gCharityCheckEnabled)
        return false;
    return CurrentConnection()
               .callProc(QStringLiteral("Laboratory..Lab_CheckParvisa"), { idNum.trimmed() })
               .first(u"IsParvisa")
               .trimmed()
        == QLatin1String("1");
}

bool IsERPatient(const QString &idNum)
{
    const QVariant answer = CurrentConnection().callFunction(
        QStringLiteral("Radiology.dbo.fn_CheckIfERPatient"), { idNum.trimmed() });
    // Only "0" means no: a null or empty answer counts as an ER patient.
    return answer.toString().trimmed() != QLatin1String("0");
}

QString SearchAccount(const QString &idNum)
{
    const Rows row = account(idNum);
    // Empty only when both fields are. With one missing the separator stays: no number and company
    // "ABC" gives " - ABC".
    if (row.isEmpty() || (row.text(0, u"AccountNum").isEmpty() && row.text(0, u"company").isEmpty()))
        return {};
    return row.text(0, u"AccountNum") + QStringLiteral(" - ") + row.text(0, u"company");
}

QString SearchAccountNum(const QString &idNum)
{
    return account(idNum).first(u"AccountNum");
}

QString SearchAccountCompany(const QString &idNum)
{
    return account(idNum).first(u"company");
}

QString GetAccountStub(const QString &)
{
    return {};
}

QString GetAccountStub2(const QString &)
{
    return {};
}

void WarnCurrentCharges(
    const QString &idNum, const QString &departmentCode, const QString &itemCode, const QString &examName)
{
    const Rows charges = CurrentConnection().callProc(
        QStringLiteral("Radiology..sp_Check_CurrentCharges"), { idNum, departmentCode, itemCode });
    // Looks at the first row only. Text that does not read as a number counts as 0 and gives no
    // warning.
    if (charges.isEmpty() || charges.text(0, u"Amount").toDouble() <= 0)
        return;
    Ui::MsgBox(QStringLiteral("Patient was already charged with (") + itemCode + QStringLiteral(") ")
            + examName + QStringLiteral(" at ") + Vb::ShownDateTime(charges.text(0, u"DateCharge")),
        Ui::Information, QStringLiteral("WARNING!"));
}

} // namespace StoredProcs

namespace ModFunc {

QString GetPatientClass(const QString &idNum)
{
    return CurrentConnection()
        .callProc(QStringLiteral("RADIOLOGY..spRadio_CheckPatientClass"), { idNum.trimmed() })
        .first(u"PatientClass");
}

QString GetRoomClass(const QString &admissionNum)
{
    const QString number = admissionNum.trimmed();
    const SqlConnection &c = CurrentConnection();
    // The outer join keeps a patient without a room in the result, and COALESCE turns the missing
    // class into empty text.
    QString roomClass
        = c.query(QStringLiteral("SELECT COALESCE(R.RoomClassID, '') AS RoomClassID "
                                 "FROM PATIENT_DATA.tbPatient P LEFT OUTER JOIN BUILD_FILE.tbCoRoom R "
                                 "ON R.RoomID = P.RoomID WHERE P.IDNum = ?"),
               { number })
              .first(u"RoomClassID");
    // The station is queried only while this setting is on. ICU then overrides whatever class the
    // room gave, an empty one included.
    if (G().gRateGForClassG) {
        const QString station = c.query(QStringLiteral("SELECT COALESCE(P.StationID, '') AS StationID "
                                                       "FROM PATIENT_DATA.tbPatient P WHERE P.IDNum = ?"),
                                     { number })
                                    .first(u"StationID");
        if (station == QLatin1String("ICU"))
            roomClass = QStringLiteral("G");
    }
    return roomClass;
}

bool GetOPDRateType(const QString &registrationNum)
{
    const Rows row = CurrentConnection().callProc(
        QStringLiteral("PATIENT_DATA..sp_Get_OPD_Classification"), { registrationNum });
    // Only an exact "A" gives cash rates; a registration without a row falls to charge rates.
    return row.isEmpty() || row.text(0, u"RateType") != QLatin1String("A");
}

void WarnOldAccounts(const QString &idNum)
{
    const Rows old = CurrentConnection().callProc(
        QStringLiteral("PATIENT_DATA..sp_Adm_ComputePatientsOldAccounts"), { idNum });
    // A patient whose old accounts are settled has nothing unpaid to be told about.
    if (old.isEmpty() || old.text(0, u"Amount").toDouble() <= 0)
        return;
    Ui::MsgBox(QStringLiteral("The patient has unpaid bill of ") + old.text(0, u"Amount"), Ui::Information,
        QStringLiteral("Message"));
}

} // namespace ModFunc

namespace modCDF {

// The presence of a row is the whole answer; its columns are not read.
bool CheckCompany(const QString &registrationNum)
{
    return !CurrentConnection()
                .callProc(QStringLiteral("Billing..sp_Pars_CheckCompany"), { registrationNum })
                .isEmpty();
}

} // namespace modCDF
