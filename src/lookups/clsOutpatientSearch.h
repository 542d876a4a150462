#pragma once

#include "Rows.h"

#include <QString>

// Finds one registered out-patient by admission number: set nothing, call ValidatePatient with
// the criterion and read the registration's fields. A criterion that is not the number of
// exactly one registration opens the registered out-patients' list (frmRegisteredOPD) with it.
class clsOutpatientSearch
{
public:
    // True when one registration was identified, directly or through the list; the fields then
    // describe it. False when the list was closed without a pick; the fields keep their values.
    bool ValidatePatient(const QString &criterion);

    QString Idnumber;
    QString HospitalNumber;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString AccountNum;
    QString company;
    QString AdmDate; // MM/dd/yyyy
    QString AdmTime; // hh:mmAM/PM
    QString DcrDate;
    QString DcrTime;
    QString BillingDate; // set: the account is closed
    QString Sex;
    QString BirthDate;
    QString Age;
    QString HouseStreet;
    QString Barangay;
    QString Town;
    QString Province;
    QString CivilStatus; // "1" when the registration has none

    // The registrations of the registration procedure: current only or all, by last name
    // (search type 0) or admission number (1): the first batch of the list.
    static Rows registrations(bool currentOnly, int searchType, const QString &criterion);

private:
    void fill(const Rows &found);
};
