/*
 * Reads one admission with its patient, attending doctor and account into plain text fields for
 * the request header, and tells whether its bill is closed. The fields are filled by a single
 * query; isClosed then looks only at the billing date that admission() stored.
 */
#include "InPatientPick.h"

#include "SqlConnection.h"
#include "Vb.h"

#include <QDate>

namespace InPatientPick {

// The doctor and account are outer joins, so an admission without them is still found with those
// fields empty. The patient record is an inner join: without it the result is nothing. Only the
// first row is used.
std::optional<InPatientAdmission> admission(const SqlConnection &c, const QString &idNum)
{
    const Rows r = c.query(
        QStringLiteral(
            "SELECT p.IDNum, p.HospNum, m.LastName, m.FirstName, m.MiddleName, p.RoomID, p.AdmDate, "
            "m.BirthDate, m.Sex, m.CivilStatus, m.HouseStreet, m.Barangay, m.Town, m.Province, "
            "p.AttendingDR1, d.LastName AS DrLast, d.FirstName AS DrFirst, d.MiddleName AS DrMiddle, "
            "a.AccountNum, a.Company, p.BillingDate FROM PATIENT_DATA.tbPatient p "
            "JOIN PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum "
            "LEFT OUTER JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = p.AttendingDR1 "
            "LEFT OUTER JOIN PATIENT_DATA.tbPatientAccount a ON a.IDNum = p.IDNum "
            "WHERE p.IDNum = ?"),
        { idNum.trimmed() });
    if (r.isEmpty())
        return std::nullopt;
    InPatientAdmission a;
    a.idNum = r.text(0, u"IDNum");
    a.hospNum = r.text(0, u"HospNum");
    a.lastName = r.text(0, u"LastName");
    a.firstName = r.text(0, u"FirstName");
    a.middleName = r.text(0, u"MiddleName");
    a.roomId = r.text(0, u"RoomID");
    // Text that cannot be parsed is passed on as it is rather than dropped, so an odd date still
    // shows in the header.
    const auto date = [](const QString &iso) {
        const QDateTime d = Vb::ParseIso(iso);
        return d.isValid() ? d.date().toString(QStringLiteral("MM/dd/yyyy")) : iso;
    };
    a.admDate = date(r.text(0, u"AdmDate"));
    const QDateTime born = Vb::ParseIso(r.text(0, u"BirthDate"));
    a.birthDate = date(r.text(0, u"BirthDate"));
    if (born.isValid()) {
        // The age is counted on the server's date, not the workstation's.
        const QDate today = c.serverNow().date();
        int years = today.year() - born.date().year();
        // One year is taken off until this year's birthday is reached: born 15 June 2000, a
        // patient is 24 - 1 = 23 on 14 June 2024 and 24 the next day. Without a readable birth
        // date the age stays empty.
        if (QDate(today.year(), born.date().month(), born.date().day()) > today)
            --years;
        a.age = QString::number(years);
    }
    a.sex = r.text(0, u"Sex");
    a.civilStatus = r.text(0, u"CivilStatus");
    a.houseStreet = r.text(0, u"HouseStreet");
    a.barangay = r.text(0, u"Barangay");
    a.town = r.text(0, u"Town");
    a.province = r.text(0, u"Province");
    a.attendingDrId = r.text(0, u"AttendingDR1");
    // Without this test an admission with no doctor would show a bare comma.
    if (!r.text(0, u"DrLast").isEmpty())
        a.attendingDr = r.text(0, u"DrLast") + QStringLiteral(", ") + r.text(0, u"DrFirst") + QLatin1Char(' ')
            + r.text(0, u"DrMiddle");
    a.accountNum = r.text(0, u"AccountNum");
    a.company = r.text(0, u"Company");
    a.billingDate = date(r.text(0, u"BillingDate"));
    return a;
}

QString closedAccountText()
{
    return QStringLiteral("Cannot post charges. The patient's account has been already closed. Please "
                          "contact billing for further instructions.");
}

// Because admission() keeps unreadable dates as text, any billing date that is not blank counts as
// closed, even one that could not be parsed.
bool isClosed(const InPatientAdmission &a)
{
    // A bill closed on any day is closed: charges posted to it would never be billed.
    return !a.billingDate.trimmed().isEmpty();
}

} // namespace InPatientPick
