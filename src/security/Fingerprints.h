#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class SqlConnection;

// The enrolled fingers of the employees (RADIOLOGY.tbFingerPrint): one template per employee
// and finger.
namespace Fingerprints {
struct Enrolled
{
    QString finger;
    QByteArray templ;
};

// Every enrolled finger of the employee, as the database returns them.
QList<Enrolled> ofEmployee(const SqlConnection &c, const QString &employeeCode);
// Replaces the template of the employee's finger in one transaction.
void save(
    const SqlConnection &c, const QString &employeeCode, const QString &finger, const QByteArray &templ);
} // namespace Fingerprints
