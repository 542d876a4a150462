#pragma once

class SqlConnection;

namespace HospitalDb {
// Demo department files: every section's default radiologist and the sections' descriptions,
// a few result form formats given to exams, and turn-around-time targets of a few exams.
void loadDepartmentFileDemo(const SqlConnection &c);
} // namespace HospitalDb
