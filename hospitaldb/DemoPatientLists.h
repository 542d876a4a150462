#pragma once

class SqlConnection;

namespace HospitalDb {
// Admission and billing dates, accounts and an admitted emergency patient, so that the
// registration lists have rows of every kind.
void loadPatientListDemo(const SqlConnection &c);
// Requests of the demo patients with results in every state, for the request and result lists.
// Kept out of the demo database, which the hospital-scale generator fills with requests of its
// own; the tests of these lists add them.
void loadPatientListRequests(const SqlConnection &c);
} // namespace HospitalDb
