#pragma once

class SqlConnection;

namespace HospitalDb {
// Discharge notices of admitted patients (waiting and cleared), admissions and a visit billed
// with their payments, and the radiologists' professional fees with a payment entered by hand.
// Run after the in-patient demo. Dated March 2024, as the other demo admissions.
void loadAccountsDemo(const SqlConnection &c);
} // namespace HospitalDb
