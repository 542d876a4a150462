#pragma once

class SqlConnection;

namespace HospitalDb {
// The nursing station's ordered items, which the repeat-order questions read.
void pickersSchema(const SqlConnection &c);
} // namespace HospitalDb
