#pragma once

class SqlConnection;

namespace HospitalDb {
// Demo exam master: the chest X-ray's default film (every exam's quantity rule comes with the
// price list, loadMasterFileDemo).
void loadExamMasterDemo(const SqlConnection &c);
} // namespace HospitalDb
