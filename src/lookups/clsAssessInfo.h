#pragma once

#include "Rows.h"

#include <QString>

#include <optional>

// Finds walk-in patients, out-patients and in-patients for the cash assessment and scheduling
// windows and fills the patient pick lists. One instance serves the whole program
// (gAssessInfo()): after a successful lookup its fields describe the last patient found.
//
// Patient groups: 1 walk-in patients, 3 current admissions, 4 current out-patient
// registrations, 5 all out-patient registrations, 6 all admissions, 7 the current registration
// of one hospital number. Search fields: 1 hospital number, 2 registration number (the walk-in
// number for walk-in patients), 3 the start of the last name.
class clsAssessInfo
{
public:
    QString CivilStatus;
    QString BirthDate;
    QString Age;
    QString Sex;
    QString Barangay; // the address line
    QString HouseStreet; // never filled by a lookup
    QString Address; // never filled by a lookup
    QString ZipCode;
    QString MiddleName;
    QString FirstName;
    QString LastName;
    QString ReqDocID;
    QString ReqDocName;
    QString HospNumber; // the walk-in number for a walk-in patient
    QString Idnumber; // "CASH" for a walk-in patient

    // Every matching patient (registration number first, hospital number second); nothing when
    // none matches. A failure is told to the user (its description and " Patient Listing.") and
    // gives nothing.
    std::optional<Rows> PatientList(int group, int field, const QString &text) const;
    // True, with the fields filled, when exactly one patient matches; otherwise false and the
    // fields unchanged. Database errors reach the caller.
    bool PatientInformationFound(int group, int field, const QString &text);

    // The rows of the finder's procedure for that group, field and text.
    static Rows query(int group, int field, const QString &text);
};

clsAssessInfo &gAssessInfo();
