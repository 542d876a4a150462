#pragma once

class SqlConnection;

namespace HospitalDb {
// Billed patients for late charges: admissions and out-patient registrations whose bill is made,
// some still taking late charges, one refusing them, one without a flag (which lets them
// through), and an O.R. number the cashier issued for one registration.
void loadLateChargesDemo(const SqlConnection &c);
} // namespace HospitalDb
