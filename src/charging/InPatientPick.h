#pragma once

#include <QString>
#include <optional>

class SqlConnection;

// What the in-patient request window's header shows of an admission: the patient, the room, the
// attending doctor, the account and whether the bill is closed.
struct InPatientAdmission
{
    QString idNum, hospNum;
    QString lastName, firstName, middleName;
    QString roomId, admDate, birthDate, age;
    QString houseStreet, barangay, town, province;
    QString civilStatus; // "0" child to "5" divorced
    QString sex; // "M" or "F"
    QString attendingDrId, attendingDr;
    QString accountNum, company;
    QString billingDate; // month/day/year of the day the bill was closed; empty while open
};

namespace InPatientPick {

// The admission by its number; nothing when there is none.
std::optional<InPatientAdmission> admission(const SqlConnection &c, const QString &idNum);

// The message of an admission whose bill is closed: nothing may be charged to it any more.
QString closedAccountText();
bool isClosed(const InPatientAdmission &a);

} // namespace InPatientPick
