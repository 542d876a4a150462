#pragma once

#include "Rows.h"

#include <QString>

class SqlConnection;

// The discharge notices of a department and the clearance of a patient for discharge.
namespace DischargeNotices {

// The department's notices: PatientName, RoomID, IdNum, DischargeNurse, NoticeDate, ClearDate.
Rows list(const SqlConnection &c, const QString &revenueId);

// Whether the admission still has requests waiting in the department (the notice list's check).
bool hasPending(const SqlConnection &c, const QString &admission, const QString &revenueId);

// The admission's notice with the patient (no row when the department has none).
Rows notice(const SqlConnection &c, const QString &admission, const QString &revenueId);

// Clears the admission for discharge in the department and writes its audit row, both or
// neither. The remarks keep their apostrophes as back-quotes. Errors reach the caller.
void clear(const SqlConnection &c, const QString &admission, const QString &revenueId,
    const QString &employee, const QString &remarks, const QString &sectionForm);

} // namespace DischargeNotices
