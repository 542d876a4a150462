#pragma once

class SqlConnection;

namespace HospitalDb {
// Exams booked for today and the next days, appointments of today and of next week, out-patient
// request slips waiting for printing and prepaid requests waiting to be recognised.
void loadSchedulingDemo(const SqlConnection &c);
} // namespace HospitalDb
