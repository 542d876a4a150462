#pragma once

class SqlConnection;

namespace HospitalDb {
// Ward requests of the demo patients waiting in the X-ray department's inbox: a confined
// patient's STAT request, an out-patient's request whose form was printed, an out-patient's
// routine request with its doctor, a credit-memo notice, and the admission's complaint.
void loadWardRequests(const SqlConnection &c);
} // namespace HospitalDb
