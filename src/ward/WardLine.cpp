/*
 * Turns one line of the ward-request list, a QStringList indexed by WardColumn, into what the
 * screens need: cell colours, display texts and the property maps given to the request windows.
 * Columns are read through at(), so a line that is too short yields empty texts instead of
 * failing. The two hand-over functions build a header map keyed by control name and pass it
 * through sexAndCivil, the one place where sex and civil codes become options and texts. They also
 * ask StoredProcs, and for out-patients ModFunc, about the account and the doctor.
 */
#include "WardLine.h"

#include "DoctorLookups.h"
#include "PatientChecks.h"
#include "Vb.h"

#include <QApplication>
#include <QPalette>

namespace C = WardColumn;

namespace WardLine {
namespace {
QString at(const QStringList &line, int column)
{
    // Only the upper bound is tested, so the column must not be negative; the WardColumn values
    // start at 0.
    return column < line.size() ? line.at(column) : QString();
}

// Takes the header by value and returns the extended copy, so callers must use the result. The
// flag picks between two ways of reading the civil code, which differ in what they accept and in
// whether txtCivil is always filled.
QVariantMap sexAndCivil(const QStringList &line, QVariantMap header, bool outPatient)
{
    // Anything but exactly "M", an empty code included, becomes option 1 and "Female".
    const bool male = at(line, C::Sex) == QLatin1String("M");
    header.insert(QStringLiteral("optSex"), male ? 0 : 1);
    header.insert(QStringLiteral("txtGender"), male ? QStringLiteral("Male") : QStringLiteral("Female"));
    const QString civil = at(line, C::Civil);
    int index = 1;
    bool written = true;
    if (outPatient) {
        // An empty code is Single, in the box as in the options; a code outside the options
        // chooses Single and leaves the box as it is.
        if (Vb::IsNumeric(civil))
            index = int(Vb::Val(civil));
        // Val can give a number outside the six names, and the index is used on the list below.
        // "3" gives Widow/er, while "9" falls back to option 1 and leaves txtCivil out of the
        // header.
        if (index < 0 || index >= civilStatuses().size()) {
            index = 1;
            written = false;
        }
    } else {
        // Just a single digit from 0 to 5 counts here. "2" gives Married; "12", "x" or an empty
        // code stay at index 1, Single, and the text is written in each case.
        const int code = civil.size() == 1 ? civil.at(0).digitValue() : -1;
        if (code >= 0 && code <= 5)
            index = code;
    }
    header.insert(QStringLiteral("optCivil"), index);
    if (written)
        header.insert(QStringLiteral("txtCivil"), civilStatuses().at(index));
    return header;
}
} // namespace

QColor statColour()
{
    return QColor(0xFF, 0xC0, 0xC0);
}

QColor printedColour()
{
    return QColor(0xC0, 0xFF, 0xC0);
}

QColor confinedColour()
{
    // Follows the application's palette instead of a fixed value, so the legend and the rows
    // change together with the theme.
    return QApplication::palette().color(QPalette::ToolTipBase);
}

bool isAdmission(const QString &idNum)
{
    // The last character alone decides: "1234" is an admission, "1234A" is not, and an empty
    // number is not either. The empty test must come first because back() needs a character.
    return !idNum.isEmpty() && idNum.back().isDigit();
}

QList<QColor> cellColours(const QStringList &line)
{
    // Starts with invalid colours, which colourRows skips. The steps below overwrite each other,
    // so their order is the precedence.
    QList<QColor> colours(C::Count);
    if (at(line, C::Stat).trimmed() == QLatin1String("Y"))
        colours.fill(statColour());
    if (at(line, C::RecordStatus) == QLatin1String("P"))
        colours[C::Marker] = printedColour();
    // Runs last and starts at column 1, so it covers the STAT colour everywhere but in the marker.
    // A STAT line "Y" with status "P" and number "1234" ends with a printed marker and confined
    // cells; without the "P" its marker keeps the STAT colour.
    if (isAdmission(at(line, C::IdNum))) {
        for (int col = 1; col < C::Count; ++col)
            colours[col] = confinedColour();
    }
    return colours;
}

const QStringList &civilStatuses()
{
    // The position in this list is the stored code and the optCivil index, so the order must not
    // change.
    static const QStringList names { QStringLiteral("Child"), QStringLiteral("Single"),
        QStringLiteral("Married"), QStringLiteral("Widow/er"), QStringLiteral("Separated"),
        QStringLiteral("Divorced") };
    return names;
}

QString mdy(const QString &stored)
{
    const QDateTime when = Vb::ParseIso(stored);
    return when.isValid() ? Vb::FormatMDY(when.date()) : stored;
}

QString examination(const QString &itemId, const QString &description)
{
    const QString code = itemId.trimmed();
    const QString named = description.trimmed();
    // A real description wins even for code "00". Both "00" with an empty description and "00 "
    // with "00" give the memo text, as the comparison uses trimmed copies; otherwise the
    // description is returned untrimmed.
    if (code == QLatin1String("00") && (named.isEmpty() || named == code))
        return QStringLiteral("CREDIT MEMO");
    return description;
}

Windows::Properties inPatientHandOver(const QStringList &line, const QString &roomClass)
{
    QVariantMap header {
        { QStringLiteral("txtHospNo"), at(line, C::HospNum) },
        { QStringLiteral("txtAdmNo"), at(line, C::IdNum) },
        { QStringLiteral("txtSname"), at(line, C::LastName) },
        { QStringLiteral("txtFname"), at(line, C::FirstName) },
        { QStringLiteral("txtMname"), at(line, C::MiddleName) },
        { QStringLiteral("txtRoomNo"), at(line, C::Room) },
        { QStringLiteral("txtAdmDate"), mdy(at(line, C::AdmDate)) },
        { QStringLiteral("txtBirth"), mdy(at(line, C::Birth)) },
        { QStringLiteral("txtAge"), at(line, C::Age) },
        { QStringLiteral("txtHouse"), at(line, C::House) },
        { QStringLiteral("txtBarangay"), at(line, C::Barangay) },
        { QStringLiteral("txtTown"), at(line, C::Town) },
        { QStringLiteral("txtAccountName"), StoredProcs::SearchAccount(at(line, C::IdNum)) },
        { QStringLiteral("txtPhilhealth"), StoredProcs::GetAccountStub2(at(line, C::IdNum)) },
    };
    // The room class is passed in because the line does not hold it; the caller looks it up by
    // room.
    return {
        { QStringLiteral("NursingRequest"), true },
        { QStringLiteral("IdNum"), at(line, C::IdNum) },
        { QStringLiteral("ItemID"), at(line, C::ItemID) },
        { QStringLiteral("RequestingNurse"), at(line, C::Nurse) },
        { QStringLiteral("NursingRemarks"), at(line, C::Remarks) },
        { QStringLiteral("RoomClassID"), roomClass },
        { QStringLiteral("Header"), sexAndCivil(line, header, false) },
    };
}

Windows::Properties outPatientHandOver(const QStringList &line)
{
    const QString idNum = at(line, C::IdNum);
    QVariantMap header {
        { QStringLiteral("txtHospNo"), at(line, C::HospNum) },
        { QStringLiteral("txtOPDNo"), idNum },
        { QStringLiteral("txtSname"), at(line, C::LastName) },
        { QStringLiteral("txtFname"), at(line, C::FirstName) },
        { QStringLiteral("txtMname"), at(line, C::MiddleName) },
        { QStringLiteral("txtRoomNo"), QStringLiteral("OPD") },
        { QStringLiteral("txtBirth"), mdy(at(line, C::Birth)) },
        { QStringLiteral("txtAge"), at(line, C::Age) },
        { QStringLiteral("txtHouse"), at(line, C::House) },
        { QStringLiteral("txtBarangay"), at(line, C::Barangay) },
        { QStringLiteral("txtTown"), at(line, C::Town) },
        { QStringLiteral("txtAccountName"), StoredProcs::SearchAccount(idNum) },
        { QStringLiteral("txtAccountNum"), StoredProcs::SearchAccountNum(idNum) },
        { QStringLiteral("txtAccount"), StoredProcs::SearchAccountCompany(idNum) },
        { QStringLiteral("lblAccountName"), StoredProcs::SearchAccountCompany(idNum) },
        { QStringLiteral("txtPhilhealth"), StoredProcs::GetAccountStub(idNum) },
    };
    // Has to precede the txtAgeSex entry below, which reads the txtGender text inserted here.
    header = sexAndCivil(line, header, true);
    QString doctorId = at(line, C::DoctorID);
    QString doctor = at(line, C::DoctorName);
    // The id alone decides, blanks counting as empty. When an attending doctor is found, id and
    // name are replaced together so that they name the same person; otherwise both stay as the
    // line has them.
    if (doctorId.trimmed().isEmpty()) {
        // No requesting doctor: the patient's attending doctor, when there is one.
        const QString attending = ModFunc::GetAttendingDoctor(idNum);
        if (!attending.isEmpty()) {
            doctorId = attending;
            doctor = ModFunc::GetDoctorName(attending.trimmed()).trimmed();
        }
    }
    header.insert(QStringLiteral("txtDoctorID"), doctorId);
    header.insert(QStringLiteral("txtDoctor"), doctor);
    // Age "34" with sex code "F" gives "34/Female".
    header.insert(QStringLiteral("txtAgeSex"),
        at(line, C::Age) + QLatin1Char('/') + header.value(QStringLiteral("txtGender")).toString());
    header.insert(QStringLiteral("txtAddress"),
        at(line, C::House) + QLatin1Char(' ') + at(line, C::Barangay) + QLatin1Char(' ') + at(line, C::Town));
    header.insert(QStringLiteral("Locked"),
        QStringList { QStringLiteral("txtHospNo"), QStringLiteral("txtOPDNo"), QStringLiteral("txtSname"),
            QStringLiteral("txtFname"), QStringLiteral("txtMname"), QStringLiteral("txtRoomNo"),
            QStringLiteral("txtBirth"), QStringLiteral("txtAge"), QStringLiteral("txtHouse"),
            QStringLiteral("txtBarangay"), QStringLiteral("txtTown") });
    return {
        { QStringLiteral("NursingRequest"), true },
        { QStringLiteral("IdNum"), idNum },
        { QStringLiteral("ItemID"), at(line, C::ItemID) },
        { QStringLiteral("RequestingNurse"), at(line, C::Nurse) },
        { QStringLiteral("HospNum"), at(line, C::HospNum) },
        { QStringLiteral("Account"), QString() },
        { QStringLiteral("CashRequest"), false },
        { QStringLiteral("NursingRemarks"), at(line, C::Remarks) },
        { QStringLiteral("Header"), header },
    };
}

} // namespace WardLine
