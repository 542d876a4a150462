#pragma once

class SqlConnection;

namespace HospitalDb {
// A request waiting for its result in every section in use, each for a demo patient, with its
// requesting physician and a technologist who did the examination.
void loadResultEntryRequests(const SqlConnection &c);
} // namespace HospitalDb
