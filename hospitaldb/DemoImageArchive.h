#pragma once

class SqlConnection;

namespace HospitalDb {
// The demo's image archive: the address form of its web viewer and the log-in word it expects.
void loadImageArchiveSettings(const SqlConnection &c);
} // namespace HospitalDb
