#pragma once

class SqlConnection;

namespace HospitalDb {
// Admission and billing dates, accounts, an admitted emergency patient, and requests with
// results in several states, so that the registration, request and result lists have rows.
void loadPatientListDemo(const SqlConnection &c);
} // namespace HospitalDb
