#pragma once

class SqlConnection;

namespace HospitalDb {
// What charging needs beyond the master files to price a line in every section: the H rate and
// the open-quantity flag of the price list, the departments' mark-ups, HMO accounts with special
// rates, the supplies exams are built with and the exams' default films. Runs after the master
// files are loaded.
void loadChargingDemo(const SqlConnection &c);
} // namespace HospitalDb
