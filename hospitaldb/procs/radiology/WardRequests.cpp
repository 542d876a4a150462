#include "Procedures.h"

#include "LookupQueries.h"
#include "Shared.h"
#include "SqlConnection.h"
#include "Vb.h"

#include <QDate>

// The ward requests the nursing stations send to a department: the inbox's list, one patient's
// waiting lines for request entry, the admission's complaint and history, and the stations'
// log book of pharmacy and supply orders.
namespace HospitalDb::Procs {
namespace {

// "0", department, name text ("LAST, FIRST"): the department's waiting lines, one row each in the
// inbox's column order (the list's column 0 is its own, so these are its columns 1 to 34).
// Arguments 4 and 5 read the list in batches (rows, rows before); every line without them.
Rows nurseRequests(const SqlConnection &c, const QStringList &a)
{
    // The department's file number column of the patient master, from a fixed list.
    const Query q
        = wardInboxQuery(c, key(a.at(1)), fileNumberColumn(key(a.at(1))), a.at(2), optionalBatch(a, 3));
    Rows rows = c.query(q.sql, q.binds, q.plan);
    // The age as of today, from the birth date.
    const QDate today = c.serverNow().date();
    Rows aged(rows.columns());
    const int age = rows.columnIndex(u"Age");
    const int birth = rows.columnIndex(u"BirthDate");
    for (QVariantList row : rows.data()) {
        row[age] = ageInYears(row.at(birth).toString(), today);
        aged.append(std::move(row));
    }
    return aged;
}

// A request line's columns in the request windows' grid order, from the grid's column 1 (the
// department) on: both windows bind a request's result from their column 1. The out-patient grid
// reads the ward line's reference in its column 22 and the in-patient grid its request number in
// column 29, so the reference stands in both places; `t` is the table's alias.
QString requestLineColumns(const QString &t, const QString &reference, const QString &stat)
{
    QStringList cols;
    for (int grid = 1; grid < 43; ++grid) {
        switch (grid) {
        case 1:
            cols << t + QStringLiteral(".RevenueID AS LineDepartment");
            break;
        case 2:
            cols << t + QStringLiteral(".ItemID AS LineCode");
            break;
        case 3:
            cols << QStringLiteral("COALESCE(e.Description, %1.ItemID) AS LineExam").arg(t);
            break;
        case 4:
            cols << QStringLiteral("COALESCE(e.RateA, 0) AS LinePrice");
            break;
        case 5:
            cols << QStringLiteral("'1' AS LineQuantity");
            break;
        case 6:
            cols << QStringLiteral("COALESCE(e.RateA, 0) AS LineAmount");
            break;
        case 7:
            cols << QStringLiteral("'A' AS LineClass");
            break;
        case 22:
            cols << reference + QStringLiteral(" AS LineRequestRef");
            break;
        case 29:
            cols << reference + QStringLiteral(" AS LineRequestNum");
            break;
        case 40:
            cols << stat + QStringLiteral(" AS LineStat");
            break;
        default:
            cols << QStringLiteral("'' AS LineCol%1").arg(grid);
        }
    }
    return cols.join(QStringLiteral(", "));
}

// Registration or admission, "0", department, exam code or empty for every exam: the patient's
// waiting ward lines for the department.
Rows nurseRequestsOf(const SqlConnection &c, const QStringList &a)
{
    const QString reference = QStringLiteral("CAST(n.RequestNum AS TEXT)");
    QString sql = QStringLiteral("SELECT %1, %2 AS Requestnum, "
                                 "COALESCE(n.DoctorID, '0') AS DoctorID, %3 AS DoctorName, "
                                 "COALESCE(n.Stat, '') AS Stat, COALESCE(n.isPortable, '0') AS isportable, "
                                 "COALESCE(n.reason, '') AS Reason "
                                 "FROM STATION.tbNurseCommunicationFile n%4 "
                                 "WHERE n.IdNum = ? AND n.RevenueID = ? AND %5")
                      .arg(requestLineColumns(QStringLiteral("n"), reference,
                               QStringLiteral("CASE WHEN n.Stat = 'Y' THEN 'Stat' ELSE 'Routine' END")),
                          reference, wardDoctorName(), wardLineJoins(), wardLineWaiting());
    QVariantList binds { key(a.at(0)), key(a.at(2)) };
    if (!key(a.at(3)).isEmpty()) {
        sql += QStringLiteral(" AND n.ItemID = ?");
        binds << key(a.at(3));
    }
    return c.query(sql + QStringLiteral(" ORDER BY n.RequestNum"), binds);
}

// Registration or admission, "0", department: the patient's scheduled exams not yet processed.
Rows scheduledRequestsOf(const SqlConnection &c, const QStringList &a)
{
    return c.query(
        QStringLiteral("SELECT %1, CAST(s.SequenceNum AS TEXT) AS Requestnum, "
                       "COALESCE(s.DoctorID, '0') AS DoctorID, %2 AS DoctorName, "
                       "'0' AS isportable, '' AS Reason "
                       "FROM RADIOLOGY.tbRadioSchedule s "
                       "LEFT JOIN RADIOLOGY.tbBillExamListing e ON e.RevenueID = s.RevenueID "
                       "AND e.ItemID = s.ItemID "
                       "LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = s.DoctorID "
                       "WHERE s.IDNum = ? AND s.RevenueID = ? AND s.Status IS NULL "
                       "ORDER BY s.SequenceNum")
            .arg(requestLineColumns(QStringLiteral("s"), QStringLiteral("''"), QStringLiteral("'Routine'")),
                wardDoctorName()),
        { key(a.at(0)), key(a.at(2)) });
}

// Admission or registration: its chief complaint, diagnosis and brief history.
Rows admissionDetails(const SqlConnection &c, const QStringList &a)
{
    const Rows admitted
        = c.query(QStringLiteral("SELECT ChiefComplaint, AdmDiagnosis, BriefHistory, '' AS Reason "
                                 "FROM PATIENT_DATA.tbPatientHistory WHERE IDNum = ? LIMIT 1"),
            { key(a.at(0)) });
    if (!admitted.isEmpty())
        return admitted;
    return c.query(QStringLiteral("SELECT ChiefComplaints AS ChiefComplaint, '' AS AdmDiagnosis, "
                                  "'' AS BriefHistory, '' AS Reason FROM PATIENT_DATA.tbOutPatientHistory "
                                  "WHERE IDNum = ? LIMIT 1"),
        { key(a.at(0)) });
}

// One line of the stations' log book (a pharmacy or supply-room order): 22 values in the order
// the order windows send them.
Rows appendLogBook(const SqlConnection &c, const QStringList &a)
{
    QVariantList binds;
    for (int i = 0; i < 21; ++i)
        binds << (i == 4 ? QVariant(Vb::Val(a.at(i))) : QVariant(a.at(i)));
    binds << QVariant(a.at(21).trimmed().toInt());
    c.execute(
        QStringLiteral("INSERT INTO STATION.tbNurseLogBook (HospNum, IdNum, PatientType, ItemID, Amount, "
                       "Quantity, Frequency, RevenueID, RequestDate, ProcessRevenueID, DoctorID, RoomID, "
                       "UserID, Remarks, Description, DepartmentID, RecordStatus, ItemType, Discount, "
                       "Package, Cancelled, Posted) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        binds);
    return {};
}

} // namespace

PROCEDURE_GROUP(radiology, WardRequests)
{
    using Access = ProcRegistry::Access;
    add(QStringLiteral("RADIOLOGY..spRadio_NurseRequest_AllSecs"), 5, nurseRequests, Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs"), 4, nurseRequestsOf,
        Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs"), 3, scheduledRequestsOf,
        Access::ReadOnly);
    add(QStringLiteral("Radiology..spRadio_GetPatientAdmissionDetails"), 1, admissionDetails,
        Access::ReadOnly);
    add(QStringLiteral("STATION..Nurse_AppendNurseLogBook"), 22, appendLogBook);
}

} // namespace HospitalDb::Procs
