#pragma once

class SqlConnection;

namespace HospitalDb {
// Normal and complicated interpretation templates of every section, with a result table and
// an exam link.
void loadTemplateDemo(const SqlConnection &c);
} // namespace HospitalDb
