#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"
#include "SqlText.h"

// The lines of a cash assessment for the cashier, and their revocation.
namespace HospitalDb::Procs {
namespace {

const QString InsertLine = QStringLiteral(
    "INSERT INTO BILLING.tbCashAssessment (Gtype, Name, TransDate, RevenueID, ItemID, Quantity, Amount, "
    "UserID, refnum, IDNum, HospNum, DoctorID, DoctorName, DepartmentID, Film1, Film2, Film3, Film4, Film5, "
    "Film6, Film7, Reason, BriefHistory, Remarks, ReaderID, EmailCharge, QueueNumber) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// A blank amount is 0.
double amountOf(const QString &text)
{
    return storedNumber(text, 0.0);
}

// The quantity is kept as the text sent, once it reads as an amount (or is blank).
QString quantityOf(const QString &text)
{
    storedNumber(text, 0.0);
    return text.trimmed();
}

QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Gtype, name, date, department, item, quantity, amount, user, assessment number, registration
// number, hospital number, doctor code, doctor name, current department, films 1 to 7, reason,
// history, two unused values, remarks, reader, an unused value, e-mail charge, queue number.
Rows assessmentEntry(const SqlConnection &c, const QStringList &a)
{
    if (key(a.at(8)).isEmpty() || key(a.at(4)).isEmpty())
        throw DbError(QStringLiteral("spRadio_AssessmentEntry: assessment number and item are required"));
    QVariantList v { a.at(0), a.at(1), serverNowText(c), a.at(3), a.at(4), quantityOf(a.at(5)),
        amountOf(a.at(6)), a.at(7), key(a.at(8)), a.at(9), a.at(10), a.at(11), a.at(12), a.at(13) };
    for (int film = 14; film <= 20; ++film)
        v << orNull(a.at(film));
    v << a.at(21) << a.at(22) << a.at(25) << orNull(a.at(26)) << a.at(28) << orNull(a.at(29));
    c.execute(InsertLine, v);
    return {};
}

// Gtype, name, date, department ("MD"), reader, quantity, fee, user, assessment number, hospital
// number, registration number, doctor code, doctor name, reader again, fee again. The reader's
// line belongs to the department of the assessment's other lines.
Rows assessmentEntryDoctor(const SqlConnection &c, const QStringList &a)
{
    const QString refnum = key(a.at(8));
    if (refnum.isEmpty() || key(a.at(4)).isEmpty())
        throw DbError(
            QStringLiteral("spRadio_AssessmentEntryDoctor: assessment number and reader are required"));
    const QVariant department = c.scalar(
        QStringLiteral("SELECT DepartmentID FROM BILLING.tbCashAssessment WHERE refnum = ? ORDER BY AssessID "
                       "LIMIT 1"),
        { refnum });
    QVariantList v { a.at(0), a.at(1), serverNowText(c), a.at(3), a.at(4), quantityOf(a.at(5)),
        amountOf(a.at(6)), a.at(7), refnum, a.at(10), a.at(9), a.at(11), a.at(12), department };
    for (int film = 0; film < 7; ++film)
        v << QVariant();
    v << QString() << QString() << QString() << a.at(13) << QStringLiteral("0") << QVariant();
    c.execute(InsertLine, v);
    return {};
}

// Line number, assessment number, department: every line of the assessment is revoked. An
// assessment with a paid line, or one no longer open, is refused whole.
Rows revoke(const SqlConnection &c, const QStringList &a)
{
    const QString refnum = key(a.at(1));
    const Rows lines
        = c.query(QStringLiteral("SELECT COALESCE(ORNumber, '') AS ORNumber, COALESCE(RecordStatus, "
                                 "'') AS RecordStatus FROM BILLING.tbCashAssessment WHERE refnum = ?"),
            { refnum });
    if (lines.isEmpty())
        throw DbError(QStringLiteral("Assessment %1 is not on file").arg(refnum));
    for (int i = 0; i < lines.count(); ++i) {
        if (!lines.text(i, u"ORNumber").trimmed().isEmpty()
            || !lines.text(i, u"RecordStatus").trimmed().isEmpty())
            throw DbError(
                QStringLiteral("Assessment %1 is paid or closed and cannot be revoked").arg(refnum));
    }
    c.execute(QStringLiteral("UPDATE BILLING.tbCashAssessment SET RecordStatus = 'R' WHERE refnum = ?"),
        { refnum });
    return {};
}

// Department, search text: the paid assessment lines of the department whose patient's name
// begins with the text, or whose hospital number is the text.
Rows cashCommunication(const SqlConnection &c, const QStringList &a)
{
    const QString department = key(a.at(0));
    const QString text = a.at(1).trimmed();
    return c.query(
        QStringLiteral(
            "SELECT a.HospNum, a.Name AS PatientName, a.ORNumber, a.ItemID, "
            "COALESCE(e.Description, a.RevenueID) AS Description, a.Amount, a.TransDate, a.refnum, "
            "a.RevenueID, a.IDNum, a.Quantity FROM BILLING.tbCashAssessment a "
            "LEFT OUTER JOIN RADIOLOGY.tbBillExamListing e ON e.ItemID = a.ItemID AND "
            "e.RevenueID = a.RevenueID WHERE COALESCE(a.RecordStatus, '') = '1' AND "
            "(a.RevenueID = ? OR a.DepartmentID = ?) AND (a.Name LIKE ? OR a.HospNum = ?) "
            "ORDER BY a.Name, a.ORNumber, a.AssessID"),
        { department, department, SqlText::likeLiteral(text) + QLatin1Char('%'), text });
}

} // namespace

PROCEDURE_GROUP(radiology, Assessment)
{
    add(QStringLiteral("RADIOLOGY..spRadio_AssessmentEntry"), 30, assessmentEntry);
    add(QStringLiteral("RADIOLOGY..spRadio_AssessmentEntryDoctor"), 15, assessmentEntryDoctor);
    add(QStringLiteral("RADIOLOGY..spAssess_Revoke"), 3, revoke);
    add(QStringLiteral("spGlobal_CashCommunication"), 2, cashCommunication, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
