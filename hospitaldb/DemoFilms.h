#pragma once

class SqlConnection;

namespace HospitalDb {
// Films recorded for the first requests of every section (run once the demo's requests are in) (used and
// spoiled counts, causes, location, technologist, a release) and film loans out and returned, each
// after its request was taken; the films of a loan still out are recorded as borrowed.
void loadFilmsDemo(const SqlConnection &c);
} // namespace HospitalDb
