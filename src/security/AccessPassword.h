#pragma once

#include <QString>

class SqlConnection;

// The institution's access password (OPDPassword of PATIENT_DATA.tbHospitalInfo), kept as a
// salted hash: a typed text is accepted only when it matches the hash exactly as typed.
namespace AccessPassword {
// False when there is no institution row or no password.
bool matches(const SqlConnection &c, const QString &typed);
// True when the institution row exists.
bool institutionExists(const SqlConnection &c);
} // namespace AccessPassword
