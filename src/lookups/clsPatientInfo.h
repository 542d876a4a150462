#pragma once

#include <QString>

// One patient's identity, demographic data and the radiology file number of each section,
// looked up by hospital number. Every user makes its own instance.
class clsPatientInfo
{
public:
    // The hospital number of a registration; "CASH" when no admission or out-patient
    // registration has that number.
    QString getHospNum(const QString &registrationNumber) const;
    // Fills every field from the patient's first row and answers true; false (fields unchanged)
    // when the hospital number has none. Database errors reach the caller.
    bool Search(const QString &hospitalNumber);

    QString HospNum() const { return m_fields[0]; }
    QString LastName() const { return m_fields[1]; }
    QString FirstName() const { return m_fields[2]; }
    QString MiddleName() const { return m_fields[3]; }
    QString CivilStatus() const { return m_fields[4]; }
    QString Sex() const { return m_fields[5]; }
    QString BirthDate() const { return m_fields[6]; }
    QString Age() const { return m_fields[7]; }
    QString XRayNum() const { return m_fields[8]; }
    QString UltraNum() const { return m_fields[9]; }
    QString CTNum() const { return m_fields[10]; }
    QString MRINum() const { return m_fields[11]; }
    QString MAMMONum() const { return m_fields[12]; }
    QString OBNum() const { return m_fields[13]; }
    QString NucNum() const { return m_fields[14]; }
    QString TelNum() const { return m_fields[15]; }
    QString HouseStreet() const { return m_fields[16]; }
    QString Barangay() const { return m_fields[17]; }
    QString ZipCode() const { return m_fields[18]; }
    QString Town() const { return m_fields[19].toUpper(); }
    QString Province() const { return m_fields[20].toUpper(); }

    // The file number of the section word ("XRAY", "CTSCAN", …); empty for any other word.
    QString FileNumber(const QString &sectionWord) const;

private:
    static constexpr int FieldCount = 21;
    QString m_fields[FieldCount];
};
