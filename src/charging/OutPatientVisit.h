#pragma once

#include "ChargeLine.h"

#include <QString>
#include <array>
#include <optional>

class SqlConnection;

// What the out-patient request window reads about the visit and checks in its panels, without
// widgets: the charity mark, the visit's diagnosis texts, the ward request's reason, the fund
// check, the e-mail charge slip and the form of an e-mail address.
namespace OutPatientVisit {

// The visit's Parvisa (charity programme) mark; false when the visit is not found.
bool isParvisaPatient(const SqlConnection &c, const QString &registrationNum);

struct Diagnosis
{
    QString chiefComplaint;
    QString reason; // empty: keep what the box holds
    QString briefHistory; // empty: keep what the box holds
    QString admDiagnosis; // the admission's diagnosis
};
// The diagnosis texts kept for the visit; nothing when none were.
std::optional<Diagnosis> diagnosis(const SqlConnection &c, const QString &registrationNum,
    const QString &reason, const QString &briefHistory);

// The reason of the visit's first ward request to the department; nothing without one.
std::optional<QString> wardRequestReason(
    const SqlConnection &c, const QString &revenueId, const QString &idNum);

enum class Fund { NoFundAccount, Balance, Empty };
// Whether the visit's company keeps a fund and what is left of it for the department.
Fund fundState(
    const SqlConnection &c, const QString &idNum, const QString &hospNum, const QString &revenueId);
QString emptyFundText();

// The charge slip typed for the e-mail service fee: nothing when no request carries it, else how
// many of its lines were already charged the fee. A slip with no slip-table number is matched by
// reference number in the department whose letter ends it; a slip number by its first two
// characters as the department.
std::optional<int> emailChargesOfSlip(const SqlConnection &c, const QString &slip);

// With e-mailing of results on: whether a line is an e-mail service charge of its department.
bool HasEmailCharge(const QList<ChargeLine> &lines, int departmentColumn, int codeColumn);

// The patient's result e-mail addresses, in place of those kept, under the request's number;
// an empty box keeps its place.
void SaveEmailAddresses(const SqlConnection &c, const QString &hospNum, const QString &number,
    const std::array<QString, 3> &addresses);
// Up to three addresses kept for the patient, in the order the server gives them.
QStringList StoredEmailAddresses(const SqlConnection &c, const QString &hospNum);

} // namespace OutPatientVisit
