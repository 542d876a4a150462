#pragma once

class SqlConnection;

namespace HospitalDb {
// Admitted patients to charge in the in-patient request window: one in a room of every class,
// HMO members under the departments' company modes 1, 3 and 4, an emergency admission, a
// patient under cash basis and an admission whose bill is closed; the exams' rates of the
// classes beyond E and their HMO rates.
void loadInPatientDemo(const SqlConnection &c);
} // namespace HospitalDb
