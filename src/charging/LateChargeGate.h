#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class SqlConnection;

// The way into late charges: the billed patients a search lists, whether a registration's
// account still takes late charges, and what the late-charge window is handed of a listed
// patient.
namespace LateChargeGate {

// A registration number whose last character is a digit is an admission; any other is an
// out-patient registration.
bool isAdmission(const QString &idNum);

// The registration's account takes no late charge: its Latecharges flag is false, or the
// registration is not on file. A flag that is true or empty lets the charge through.
bool IsAccountClosed(const SqlConnection &c, const QString &idNum);
QString closedText();

// The patient's boxes of the late-charge window from a row of the billed-patient list (its 19
// cells, hospital number first), by box name; the options as "optSex" and "optCivil" indexes.
// An age of 0 or none is asked of the laboratory from the birth date ("0" when it knows none).
QVariantMap handOver(const SqlConnection &c, const QStringList &cells);

} // namespace LateChargeGate
