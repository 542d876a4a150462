#include "Procedures.h"

#include "HospitalDb.h"
#include "RadError.h"
#include "RequestLines.h"
#include "ReversedCharges.h"
#include "Shared.h"
#include "SqlConnection.h"

// The statements an out-patient request's save writes per line: the charge of an exam of the
// department with its request, the request rows of fees and supplies, the doctor charges, and
// the marks on the cash assessment, ward request and schedule the line settles.
namespace HospitalDb::Procs {
namespace {

// A new request waits for its examination.
const QString NewRequest = QStringLiteral("X");

const QString PatientOfRequest = QStringLiteral("SELECT LastName, FirstName, MiddleName, BirthDate, Sex "
                                                "FROM PATIENT_DATA.tbMaster WHERE HospNum = ?");
const QString ExamDescription = QStringLiteral(
    "SELECT Description FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = ? AND ItemID = ?");
// A supply's request row is named as the inventory names the item: the price list holds exams.
const QString SupplyDescription = QStringLiteral(
    "SELECT ItemName FROM INVENTORY.tbInvMaster WHERE ItemID = ? ORDER BY LocationID LIMIT 1");
const QString RequestInsert = QStringLiteral(
    "INSERT INTO RADIOLOGY.tbRadiologyRequests (RequestKind, RefNum, TransDate, ItemID, Description, "
    "RevenueID, DepartmentID, HospNum, IdNum, LastName, FirstName, MiddleName, RoomID, "
    "RequestDoctorCode, BirthDate, Sex, Status, Quantity, Amount, Media, Creatinine, EKG, Oximeter, "
    "Particular, Relevant, Precaution, Reason, BriefHistory, StatFlag, StatValue, UserID, "
    "Classification, Film1, Film2, Film3, Film4, Film5, Film6, Film7, RequestDoctorName, Portable, "
    "NurseRequestRef, Reader, EmailCharge, QueueNumber, GType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, "
    "?, ?, ?) RETURNING RequestNum");
const QString FilmsInsert
    = QStringLiteral("INSERT INTO RADIOLOGY.tbRadioRequestFilms (RevenueID, RequestNum, Film1, Film2, "
                     "Film3, Film4, Film5, Film6, Film7) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString ChargeInsert
    = QStringLiteral("INSERT INTO BILLING.tbBillCharges (PatientType, ChargeKind, RefNum, IdNum, HospNum, "
                     "RevenueID, ItemID, DoctorID, Quantity, Amount, AccountNum, UserID, TransDate) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// The copy of a request in its section's own request table.
QString sectionRequestInsert(const QString &table)
{
    return QStringLiteral("INSERT INTO RADIOLOGY.%1 (RequestNum, Code, RefNum, TransDate, ItemID, "
                          "Description, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, "
                          "RoomID, RequestDoctorCode, BirthDate, Sex, Status) "
                          "SELECT RequestNum, ItemID, RefNum, TransDate, ItemID, Description, "
                          "RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, RoomID, "
                          "RequestDoctorCode, BirthDate, Sex, Status "
                          "FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?")
        .arg(table);
}

// A blank quantity or amount is 0.
double number(const QString &text)
{
    return storedNumber(text, 0.0);
}

// The free texts of a request (contrast media to brief history) and its Stat choice.
struct RequestTexts
{
    QStringList info; // nine texts
    QString statFlag;
    QString statValue;
};

// One request row and, for an exam of a section, the row of the section's own request table
// under the same number. Returns the request number.
qint64 insertRequest(const SqlConnection &c, const QString &kind, const QString &revenueId,
    const QString &departmentId, const QString &hospNum, const QString &idNum, const QString &itemId,
    const QString &doctorId, const QString &quantity, const QString &amount, const QString &roomId,
    const QString &slip, const QString &user, const RequestTexts &t, const QStringList &extra = {})
{
    const Rows patient = c.query(PatientOfRequest, { key(hospNum) });
    const auto patientText
        = [&](const char16_t *column) { return patient.isEmpty() ? QVariant() : patient.value(0, column); };
    const Rows exam = c.query(ExamDescription, { key(departmentId), key(itemId) });
    QVariant description = exam.isEmpty() ? QVariant() : exam.value(0, 0);
    if (description.isNull() && kind == QLatin1String("R")
        && !RequestLines::isDoctorFeeDepartment(key(departmentId))) {
        const Rows item = c.query(SupplyDescription, { key(itemId) });
        if (!item.isEmpty())
            description = item.value(0, 0);
    }
    const QString now = serverNowText(c);

    // extra: classification, film 1 to 7, doctor's name, portable, nurse request, reader, e-mail
    // charge, queue number, Gtype (charge statement only)
    QStringList x = extra;
    while (x.size() < 15)
        x.append(QString());
    const QVariantList values { kind, key(slip), now, key(itemId), description, key(revenueId),
        key(departmentId), key(hospNum), key(idNum), patientText(u"LastName"), patientText(u"FirstName"),
        patientText(u"MiddleName"), roomId, key(doctorId), patientText(u"BirthDate"), patientText(u"Sex"),
        NewRequest, number(quantity), number(amount), t.info.value(0), t.info.value(1), t.info.value(2),
        t.info.value(3), t.info.value(4), t.info.value(5), t.info.value(6), t.info.value(7), t.info.value(8),
        t.statFlag, t.statValue, key(user), x.at(0), x.at(1), x.at(2), x.at(3), x.at(4), x.at(5), x.at(6),
        x.at(7), x.at(8), x.at(9), x.at(10), x.at(11), x.at(12), x.at(13), x.at(14) };
    const Rows inserted = c.query(RequestInsert, values);
    const qint64 requestNum = inserted.value(0, 0).toLongLong();

    // The films counted on the charge line are the exam's films used until a film window
    // corrects them.
    QVariantList films { key(revenueId), requestNum };
    bool counted = false;
    for (int n = 1; n <= 7; ++n) {
        const int count = x.at(n).trimmed().toInt();
        counted = counted || count != 0;
        films << count;
    }
    if (counted)
        c.execute(FilmsInsert, films);

    if (kind == QLatin1String("C")) {
        const QString name = sectionRequestTableOf(c, departmentId, x.at(14));
        if (!name.isEmpty())
            c.execute(sectionRequestInsert(name), { requestNum });
    }
    return requestNum;
}

void insertCharge(const SqlConnection &c, const QString &patientType, const QString &kind,
    const QString &slip, const QString &idNum, const QString &hospNum, const QString &revenueId,
    const QString &itemId, const QString &doctorId, const QVariant &quantity, const QString &amount,
    const QString &accountNum, const QString &user)
{
    c.execute(ChargeInsert,
        { patientType, kind, key(slip), key(idNum), key(hospNum), key(revenueId), key(itemId), key(doctorId),
            quantity, number(amount), key(accountNum), key(user), serverNowText(c) });
}

// Gtype, registration, code, quantity, amount, hospital number, requesting doctor, user, slip,
// room, film 1 to 7, class, doctor's name, portable, department, ward request, nine texts,
// stat flag and value, reader, "0", e-mail charge, queue number.
Rows saveOutCharge(const SqlConnection &c, const QStringList &a)
{
    const QString department = a.at(20);
    const RequestTexts texts { a.mid(22, 9), a.at(31), a.at(32) };
    insertRequest(c, QStringLiteral("C"), department, department, a.at(5), a.at(1), a.at(2), a.at(6), a.at(3),
        a.at(4), a.at(9), a.at(8), a.at(7), texts,
        QStringList { a.at(17) } + a.mid(10, 7)
            + QStringList { a.at(18), a.at(19), key(a.at(21)), a.at(33), a.at(35), a.at(36), a.at(0) });
    insertCharge(c, QStringLiteral("O"), QStringLiteral("E"), a.at(8), a.at(1), a.at(5), department, a.at(2),
        a.at(6), number(a.at(3)), a.at(4), QString(), a.at(7));
    return {};
}

// Gtype, admission, code, exam, quantity, amount, hospital number, requesting doctor, room,
// user, slip, film 1 to 7, class, doctor's name, department, portable, department, request
// number, nine texts, stat flag and value, reader: an admitted patient's exam.
Rows saveInCharge(const SqlConnection &c, const QStringList &a)
{
    // A late charge sends the shorter list: its department stands 23rd, the 21st is empty.
    const QString department = a.at(20).isEmpty() ? a.at(22) : a.at(20);
    const RequestTexts texts { a.mid(24, 9), a.at(33), a.at(34) };
    insertRequest(c, QStringLiteral("C"), department, department, a.at(6), a.at(1), a.at(2), a.at(7), a.at(4),
        a.at(5), a.at(8), a.at(10), a.at(9), texts,
        QStringList { a.at(18) } + a.mid(11, 7)
            + QStringList { a.at(19), a.at(21), key(a.at(23)), a.at(35), QString(), QString(), a.at(0) });
    insertCharge(c, QStringLiteral("I"), QStringLiteral("E"), a.at(10), a.at(1), a.at(6), department, a.at(2),
        a.at(7), number(a.at(4)), a.at(5), QString(), a.at(9));
    return {};
}

// Long form: department, hospital number, registration, code, requesting doctor, quantity,
// amount, room, slip, line's department, user, nine texts, stat flag and value. Short form (a
// reader's or professional fee): the first ten with the fee doctor for the code and "MD" for
// the line's department, the user, then the stat flag and value.
Rows saveRequestOnly(const SqlConnection &c, const QStringList &a)
{
    const bool shortForm = a.at(20).isEmpty() && a.at(21).isEmpty() && !a.at(11).isEmpty();
    const RequestTexts texts = shortForm ? RequestTexts { {}, a.at(11), a.at(12) }
                                         : RequestTexts { a.mid(11, 9), a.at(20), a.at(21) };
    insertRequest(c, QStringLiteral("R"), a.at(0), a.at(9), a.at(1), a.at(2), a.at(3), a.at(4), a.at(5),
        a.at(6), a.at(7), a.at(8), a.at(10), texts);
    return {};
}

// Patient type, slip, registration, doctor, fee, user, hospital number, account. A negative fee
// reverses the doctor's fee charged on the slip, whichever kind it was charged as.
Rows doctorCharge1(const SqlConnection &c, const QStringList &a)
{
    const double fee = number(a.at(4));
    if (fee < 0) {
        reverseChargeRow(c,
            { a.at(1), a.at(2), a.at(3), { QStringLiteral("D"), QStringLiteral("F") }, QString::number(-fee),
                a.at(5) });
        return {};
    }
    insertCharge(c, a.at(0), QStringLiteral("F"), a.at(1), a.at(2), a.at(6), QStringLiteral("MD"), a.at(3),
        a.at(3), 1.0, a.at(4), a.at(7), a.at(5));
    return {};
}

// Patient type, slip, registration, doctor, amount, user, fee department.
Rows doctorCharge(const SqlConnection &c, const QStringList &a)
{
    const Rows patient
        = c.query(QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ? "
                                 "UNION ALL SELECT HospNum FROM PATIENT_DATA.tbPatient WHERE IDNum = ?"),
            { key(a.at(2)), key(a.at(2)) });
    insertCharge(c, a.at(0), QStringLiteral("D"), a.at(1), a.at(2),
        patient.isEmpty() ? QString() : patient.text(0, 0), a.at(6), a.at(3), a.at(3), 1.0, a.at(4),
        QString(), a.at(5));
    return {};
}

// Official receipt, item, department: the paid assessment line is charged now.
Rows cashUpdate(const SqlConnection &c, const QStringList &a)
{
    c.execute(QStringLiteral("UPDATE BILLING.tbCashAssessment SET ChargedDate = ? "
                             "WHERE ORNumber = ? AND ItemID = ? AND RevenueID = ? AND ChargedDate IS NULL"),
        { serverNowText(c), key(a.at(0)), key(a.at(1)), key(a.at(2)) });
    return {};
}

// Hospital number, registration, item, department, ward request number: the ward's request is
// charged.
Rows inNurseUpdate(const SqlConnection &c, const QStringList &a)
{
    const QString now = serverNowText(c);
    bool numbered = false;
    const qlonglong requestNum = key(a.at(4)).trimmed().toLongLong(&numbered);
    if (numbered)
        c.execute(QStringLiteral("UPDATE STATION.tbNurseCommunicationFile SET Status = 'X', ChargedDate = ? "
                                 "WHERE RequestNum = ? AND IdNum = ?"),
            { now, requestNum, key(a.at(1)) });
    c.execute(QStringLiteral("UPDATE STATION.tbNurseRequestItems SET ProcessDate = ? "
                             "WHERE IdNum = ? AND ItemID = ? AND DepartmentID = ? AND ProcessDate IS NULL"),
        { now, key(a.at(1)), key(a.at(2)), key(a.at(3)) });
    return {};
}

} // namespace

PROCEDURE_GROUP(radiology, ChargesSave)
{
    add(QStringLiteral("RADIOLOGY..spRadio_SaveOutCharge"), 37, saveOutCharge);
    add(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"), 36, saveInCharge);
    add(QStringLiteral("RADIOLOGY..spRadio_SaveRequestOnly"), 22, saveRequestOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge1"), 8, doctorCharge1);
    add(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge"), 7, doctorCharge);
    add(QStringLiteral("RADIOLOGY..spRadio_CashUpdate"), 3, cashUpdate);
    add(QStringLiteral("RADIOLOGY..spRadio_InNurseUpdate"), 5, inNurseUpdate);
}

} // namespace HospitalDb::Procs

void HospitalDb::prepareChargeSaves(const SqlConnection &c, const QString &department)
{
    using namespace Procs;
    QStringList statements { UsedChargeSlip, PatientOfRequest, ExamDescription, RequestInsert, FilmsInsert,
        ChargeInsert, UserUpdateLogInsert };
    if (const QString table = sectionRequestTableOf(c, department, QString()); !table.isEmpty())
        statements << sectionRequestInsert(table);
    c.prepareAhead(statements);
}
