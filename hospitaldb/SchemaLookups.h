#pragma once

class SqlConnection;

namespace HospitalDb {
// Schema step: what the charging windows' shared lookups read (exam records, patient accounts
// and HMO classes, special HMO rates, executive packages, health-service exam fees, stock
// locations), the inventory stock card the drug component writes and cardiology request items.
void lookupsSchema(const SqlConnection &c);
} // namespace HospitalDb
