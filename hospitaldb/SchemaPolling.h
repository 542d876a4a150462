#pragma once

class SqlConnection;

namespace HospitalDb {
// The tables the main window polls for waiting work.
void pollingSchema(const SqlConnection &c);
} // namespace HospitalDb
