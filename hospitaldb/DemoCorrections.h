#pragma once

class SqlConnection;

namespace HospitalDb {
// Charge slips of the X-ray department to correct: every kind of line (exams with built
// supplies, reader's and doctors' fees, a supply, a cashier's slip), of admissions and
// out-patient visits, billed and not billed.
void loadCorrectionsDemo(const SqlConnection &c);
} // namespace HospitalDb
