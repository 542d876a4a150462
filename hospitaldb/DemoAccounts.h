#pragma once

class QString;
class SqlConnection;

namespace HospitalDb {
// Discharge notices of admitted patients (waiting and cleared), admissions and a visit billed
// with their payments, and the radiologists' professional fees with a payment entered by hand.
// Run after the in-patient demo; dated from the day the demo is made, within the stays.
void loadAccountsDemo(const SqlConnection &c);

// A charge slip of one exam of the department with the radiologist's fee, written to the request
// and bill tables as a charge's save writes them.
void loadDemoFee(const SqlConnection &c, const QString &slip, const QString &idNum,
    const QString &patientType, const QString &revenueId, const QString &itemId, double amount, double fee,
    const QString &when);
} // namespace HospitalDb
