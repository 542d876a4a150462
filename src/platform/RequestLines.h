#pragma once

#include <QString>
#include <QStringList>

// The lines of RADIOLOGY.tbRadiologyRequests. A line is an exam ("C"; older rows carry no kind)
// or a line charged on the slip beside its exams ("R"): a doctor's fee, whose code is the
// doctor's, or a supply, whose code is the stock item's. Fee and supply lines wait for no film
// and no result.
namespace RequestLines {

// The departments whose lines are doctors' fees.
const QStringList &doctorFeeDepartments();
bool isDoctorFeeDepartment(const QString &department);

// The condition that holds the exam lines of the requests named `alias` ("A." or empty).
QString examCondition(const QString &alias);

} // namespace RequestLines
