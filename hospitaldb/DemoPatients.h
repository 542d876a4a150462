#pragma once

class SqlConnection;

namespace HospitalDb {
// Demo in-patients, out-patients, ER patients and walk-in patients for the patient lists.
void loadPatientDemo(const SqlConnection &c);
} // namespace HospitalDb
