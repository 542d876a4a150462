#pragma once

class SqlConnection;

namespace HospitalDb {
// The assessment and walk-in counters, and a day's cash assessments of the X-ray department:
// one unpaid, one paid at the cashier, one revoked.
void loadAssessmentDemo(const SqlConnection &c);
} // namespace HospitalDb
