#pragma once

class SqlConnection;

namespace HospitalDb {
// Schema step: the patients' photos that printed forms show, and the release mark of each
// section's result (with the hospital number it is released under). Adds only what is missing.
void reportsSchema(const SqlConnection &c);
} // namespace HospitalDb
