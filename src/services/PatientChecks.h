#pragma once

#include <QString>

// What kind of patient a charging window is charging, the patient's account fields, and the
// warnings about charges already posted and old unpaid bills. A missing row is an answer,
// never an error; database errors reach the caller.
namespace StoredProcs {
// The patient's HMO class; "P" is an HMO member.
QString CheckIfHMO(const QString &idNum);
bool IsHMOByClass(const QString &idNum);
// Always False while the charity check is off (it is off for the whole run).
bool IsCharityPatient(const QString &idNum);
bool IsERPatient(const QString &idNum);
// "account - company"; empty text when the patient has neither.
QString SearchAccount(const QString &idNum);
QString SearchAccountNum(const QString &idNum);
QString SearchAccountCompany(const QString &idNum);
// The membership box starts empty.
QString GetAccountStub(const QString &idNum);
QString GetAccountStub2(const QString &idNum);
void WarnCurrentCharges(
    const QString &idNum, const QString &departmentCode, const QString &itemCode, const QString &examName);
} // namespace StoredProcs

namespace ModFunc {
// "P" is a pay patient, anything else a service patient.
QString GetPatientClass(const QString &idNum);
// The rate-class letter of the admission's room; "G" for an ICU patient while the installation
// prices class G there.
QString GetRoomClass(const QString &admissionNum);
// False: cash rates; True: charge rates.
bool GetOPDRateType(const QString &registrationNum);
// Tells the user of an unpaid bill from earlier visits.
void WarnOldAccounts(const QString &idNum);
} // namespace ModFunc

namespace modCDF {
// The patient pays through a fund company.
bool CheckCompany(const QString &registrationNum);
} // namespace modCDF
