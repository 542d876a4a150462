#pragma once

class SqlConnection;

namespace HospitalDb {
// Demo exam master: an X-ray exam charged in open quantities with its default film, and a
// contrast CT with the supplies it consumes.
void loadExamMasterDemo(const SqlConnection &c);
} // namespace HospitalDb
