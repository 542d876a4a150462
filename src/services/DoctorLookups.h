#pragma once

#include <QString>

// Small questions about doctors and results. "Not found" is a fixed answer (empty text or
// False), never a message; database errors reach the caller, except for GetDoctorTitle.
namespace ModFunc {
// The doctor's title; "M.D." when the doctor has none, is unknown, or the lookup fails.
QString GetDoctorTitle(const QString &doctorCode);
bool DoctorExists(const QString &doctorCode);
// The attending doctor of an admission (a visit number ending in a digit) or the doctor of an
// out-patient visit (any other visit number); empty text when unknown.
QString GetAttendingDoctor(const QString &idNum);
// The doctor's display name; empty text when unknown.
QString GetDoctorName(const QString &doctorCode);
} // namespace ModFunc

namespace StoredProcs {
// True when the request's result has been verified (it names a verifier).
bool IsResultVerified(const QString &requestNum, const QString &groupNum);
// True when a result has been saved for the request, drafted or verified.
bool GetVerifier(const QString &requestNum, const QString &groupNum);
} // namespace StoredProcs
