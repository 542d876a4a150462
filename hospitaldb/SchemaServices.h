#pragma once

class SqlConnection;

namespace HospitalDb {
// Schema step: the settings the shared services read (the password cipher's key) and the
// verifier of each section's result.
void servicesSchema(const SqlConnection &c);
} // namespace HospitalDb
