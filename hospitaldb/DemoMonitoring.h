#pragma once

class SqlConnection;

namespace HospitalDb {
// Requests of the demo patients for the monitoring list, in every state it tells apart: pending,
// being written, draft, verified, released (by print and by e-mail), cancelled and revoked;
// stat and routine, with images, pre-employment, e-mailed, in X-ray and CT, of today and of
// earlier days. Kept out of the demo database, which the hospital-scale generator fills with
// requests of its own; the list's tests and benchmark add them.
void loadMonitoringRequests(const SqlConnection &c);
} // namespace HospitalDb
