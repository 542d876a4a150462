#pragma once

class SqlConnection;

namespace HospitalDb {
// Schema step: enrolled fingerprints and the program access settings.
void securitySchema(const SqlConnection &c);
// Demo rows: the radiologist's right index finger (the simulated reader's finger "RAD01/RI")
// and two program access settings.
void loadSecurityDemo(const SqlConnection &c);
} // namespace HospitalDb
