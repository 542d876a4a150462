#pragma once

class SqlConnection;

namespace HospitalDb {
// The films each section lists for its exam lines and the sections' standard operating
// procedures.
void loadFilmsAndSopDemo(const SqlConnection &c);
} // namespace HospitalDb
