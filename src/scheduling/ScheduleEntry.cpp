/*
 * Holds the checks and database calls behind booking exams, and turns a listed booking into the
 * values a request window starts with. Exams collect in an ExamGrid, refusal() tests the patient
 * and the grid together, and save() then writes one booking for each exam. The hand-over functions
 * work on a row of list cells addressed by the Column numbers, and add account and doctor details
 * looked up from the booking's numbers. Refusals come back as message text, with empty text
 * meaning that the step may go on.
 */
#include "ScheduleEntry.h"

#include "DoctorLookups.h"
#include "OutPatientPick.h"
#include "PatientChecks.h"
#include "SqlConnection.h"
#include "Vb.h"

#include <QLocale>

namespace ScheduleEntry {
namespace {
// A row shorter than the column asked for gives empty text instead of an out-of-range access. The
// column must not be negative, which holds for the Column values used here.
QString bookedCell(const QStringList &row, int column)
{
    return column < row.size() ? row.at(column) : QString();
}

// A civil-status code of the patient master as the out-patient window names it.
QString civilStatusName(const QString &code)
{
    bool numeric = false;
    // The code is a zero-based position in the list: " 2 " is trimmed and picks the third name.
    // Text that is no number, or a number outside the list, is handed back unchanged.
    const int index = code.trimmed().toInt(&numeric);
    if (numeric && index >= 0 && index < OutPatientPick::CivilStatuses.size())
        return OutPatientPick::CivilStatuses.at(index);
    return code;
}
} // namespace

QString longTime(const QTime &time)
{
    // The C locale keeps the text the same whatever the workstation's language: 14:05:09 becomes
    // "2:05:09 PM".
    return QLocale::c().toString(time, QStringLiteral("h:mm:ss AP"));
}

// Checks run before anything is changed, so a refused exam leaves both the grid and the mode as
// they were. A code occurs at most once in the grid, and the search below relies on that by
// stopping at the first match.
QString ExamGrid::add(
    const QString &code, const QString &name, const QDate &day, const QString &time, const QDate &serverToday)
{
    if (code.isEmpty() || name.isEmpty())
        return searchExamText();
    // Today itself is accepted; only earlier days are refused. The day is measured against the
    // server's date handed in, not the workstation's clock.
    if (!day.isValid() || day < serverToday)
        return invalidDateText();
    // Stays -1 unless the code is already in the grid and the mode is "EDIT". In that mode a code
    // not yet in the grid is therefore appended as a new exam.
    qsizetype target = -1;
    for (qsizetype i = 0; i < m_exams.size(); ++i) {
        if (m_exams.at(i).code != code)
            continue;
        if (!m_editing)
            return alreadyAddedText();
        target = i;
        break;
    }
    const Exam exam { code, name, Vb::FormatMDY(day), time };
    if (target >= 0) {
        m_exams[target] = exam;
    } else {
        // Only an append needs room. With 19 exams in the grid, changing the time of one still
        // works, while a twentieth code is refused.
        if (m_exams.size() >= Capacity)
            return gridFullText();
        m_exams << exam;
    }
    // One successful add ends the "EDIT" mode, so the next change needs another edit().
    m_editing = false;
    return {};
}

// The pointer leads into the grid's own list, so it must be used before the next add() or clear().
// A row outside the list leaves the mode unchanged.
const Exam *ExamGrid::edit(int row)
{
    if (row < 0 || row >= m_exams.size())
        return nullptr;
    m_editing = true;
    return &m_exams.at(row);
}

void ExamGrid::clear()
{
    m_exams.clear();
    m_editing = false;
}

// The patient is checked before the grid, so when both are missing the message asks for the
// patient.
QString refusal(const Patient &patient, const ExamGrid &grid)
{
    if (patient.idNum.trimmed().isEmpty() || patient.hospNum.trimmed().isEmpty())
        return searchPatientText();
    if (grid.exams().isEmpty())
        return searchExamText();
    return {};
}

void save(const SqlConnection &c, const Patient &patient, const QList<Exam> &exams, const QString &employee,
    const QString &revenueId)
{
    // All the calls run inside one serialised block, and an error thrown by one of them ends the
    // loop before the later exams are sent.
    c.serialised([&] {
        for (const Exam &e : exams)
            c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveSchedule"),
                { QString(), e.date, e.time, patient.hospNum, patient.idNum, QStringLiteral("REFNNUM"),
                    e.code, employee, revenueId, patient.doctorId });
    });
}

void cancel(const SqlConnection &c, const QString &sequenceNum, const QString &revenueId)
{
    // The booking stays in the table with its status set to 'C'. The sequence number is bound as a
    // number, and text that is not one turns into 0. The revenue condition keeps the change within
    // the caller's department.
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSchedule SET Status = 'C' WHERE SequenceNum = ? "
                             "AND RevenueID = ?"),
        { sequenceNum.trimmed().toLongLong(), revenueId });
}

// Only the last character decides: "1234" is an admission, "1234B" is not. The text is not
// trimmed, so a trailing blank makes the answer false, as does an empty number.
bool isAdmission(const QString &idNum)
{
    return !idNum.isEmpty() && idNum.back().isDigit();
}

// The patient's details travel as a map of their own under "Header", beside the values that steer
// the request.
Windows::Properties inPatientHandOver(const QStringList &row)
{
    const QString idNum = bookedCell(row, Column::IdNum);
    // Sex and civil status come with the admission's own record, shown as the window shows them.
    const QVariantMap header {
        { QStringLiteral("txtHospNo"), bookedCell(row, Column::HospNum) },
        { QStringLiteral("txtAdmNo"), idNum },
        { QStringLiteral("txtSname"), bookedCell(row, Column::LastName) },
        { QStringLiteral("txtFname"), bookedCell(row, Column::FirstName) },
        { QStringLiteral("txtMname"), bookedCell(row, Column::MiddleName) },
        { QStringLiteral("txtAge"), bookedCell(row, Column::Age) },
        { QStringLiteral("txtBarangay"), bookedCell(row, Column::Barangay) },
        { QStringLiteral("txtTown"), bookedCell(row, Column::Town) },
        { QStringLiteral("txtAccountName"), StoredProcs::SearchAccountCompany(idNum) },
        { QStringLiteral("txtPhilhealth"), StoredProcs::GetAccountStub2(idNum) },
        { QStringLiteral("txtDoctorID"), bookedCell(row, Column::DoctorID) },
    };
    return {
        { QStringLiteral("SchedRequest"), true },
        { QStringLiteral("IdNum"), idNum },
        { QStringLiteral("ItemID"), QString() },
        { QStringLiteral("RequestingNurse"), bookedCell(row, Column::Nurse) },
        { QStringLiteral("RoomClassID"), QString() },
        { QStringLiteral("Header"), header },
    };
}

Windows::Properties outPatientHandOver(const QStringList &row)
{
    const QString idNum = bookedCell(row, Column::IdNum);
    const QString doctorId = bookedCell(row, Column::DoctorID);
    // Looked up once because two header entries below show the same company.
    const QString company = StoredProcs::SearchAccountCompany(idNum);
    const QVariantMap header {
        { QStringLiteral("txtHospNo"), bookedCell(row, Column::HospNum) },
        { QStringLiteral("txtOPDNo"), idNum },
        { QStringLiteral("txtSname"), bookedCell(row, Column::LastName) },
        { QStringLiteral("txtFname"), bookedCell(row, Column::FirstName) },
        { QStringLiteral("txtMname"), bookedCell(row, Column::MiddleName) },
        { QStringLiteral("txtRoomNo"), QStringLiteral("OPD") },
        { QStringLiteral("txtAge"), bookedCell(row, Column::Age) },
        { QStringLiteral("txtAccountName"), StoredProcs::SearchAccount(idNum) },
        { QStringLiteral("txtAccountNum"), StoredProcs::SearchAccountNum(idNum) },
        { QStringLiteral("txtAccount"), company },
        { QStringLiteral("lblAccountName"), company },
        { QStringLiteral("txtPhilhealth"), StoredProcs::GetAccountStub(idNum) },
        { QStringLiteral("txtTown"), bookedCell(row, Column::Town) },
        { QStringLiteral("txtCivil"), civilStatusName(bookedCell(row, Column::Civil)) },
        { QStringLiteral("txtBarangay"), bookedCell(row, Column::Barangay) },
        { QStringLiteral("txtDoctorID"), doctorId },
        { QStringLiteral("txtDoctor"), ModFunc::GetDoctorName(doctorId.trimmed()) },
        { QStringLiteral("txtAddress"),
            bookedCell(row, Column::House) + QLatin1Char(' ') + bookedCell(row, Column::Barangay)
                + QLatin1Char(' ') + bookedCell(row, Column::Town) },
        { QStringLiteral("Locked"),
            QStringList { QStringLiteral("txtHospNo"), QStringLiteral("txtOPDNo"), QStringLiteral("txtSname"),
                QStringLiteral("txtFname"), QStringLiteral("txtMname"), QStringLiteral("txtRoomNo"),
                QStringLiteral("txtBirth"), QStringLiteral("txtAge"), QStringLiteral("txtHouse"),
                QStringLiteral("txtBarangay"), QStringLiteral("txtTown") } },
    };
    return {
        { QStringLiteral("SchedRequest"), true },
        { QStringLiteral("IdNum"), idNum },
        { QStringLiteral("RequestingNurse"), bookedCell(row, Column::Nurse) },
        { QStringLiteral("HospNum"), bookedCell(row, Column::HospNum) },
        { QStringLiteral("Account"), QString() },
        { QStringLiteral("CashRequest"), false },
        { QStringLiteral("NursingRequest"), false },
        { QStringLiteral("Header"), header },
    };
}

} // namespace ScheduleEntry
