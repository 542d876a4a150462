#pragma once

class SqlConnection;

namespace HospitalDb {
// Demo price list of every section, rooms, patients, an admission and an out-patient visit.
void loadLookupDemo(const SqlConnection &c);
} // namespace HospitalDb
