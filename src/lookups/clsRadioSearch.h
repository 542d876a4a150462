#pragma once

#include "RadioSearch.h"

#include <QString>

// The search service in front of the patient and file-number search component: for a type code
// it picks the process-wide search object, hands it the department, lets it validate the
// criterion and, when the criterion names no single record, lets the user pick from a list
// (the generic pick list for interpretations, sections and employees, the out-patient list for
// patients and file numbers). The objects are shared by every instance: a search through one
// changes what the getters of all expose.
class clsRadioSearch
{
public:
    // Types 201 to 203. The criterion is the caller's copy. View mode false: the validation
    // alone, no window.
    bool SearchListing(QString criterion, int typeCode, bool viewMode);
    // Types 204 to 206; a criterion that does not validate always opens the patient list.
    bool PatientListing(QString criterion, int typeCode, bool viewMode);
    // Whether the file number belongs to a patient of the current department (gRevenueID).
    bool FileNumFound(QString &fileNumber);

    void setHospital(const QString &name);
    void Initialize_Classes();
    void setRevenueID(const QString &revenueId) { m_revenueId = revenueId; }
    void setSectionID(const QString &sectionId) { m_sectionId = sectionId; }

    // The record each object found last; null while the object has not been made.
    const RadioSearching::Record *Interpretation() const { return recordOf(RadioSearching::Interpretation); }
    const RadioSearching::Record *Section() const { return recordOf(RadioSearching::Section); }
    const RadioSearching::Record *Employee() const { return recordOf(RadioSearching::Employee); }
    const RadioSearching::Record *Outpatient() const { return recordOf(RadioSearching::Outpatient); }
    const RadioSearching::Record *Inpatient() const { return recordOf(RadioSearching::Inpatient); }
    const RadioSearching::Record *FileNum() const { return recordOf(RadioSearching::FileNum); }

private:
    RadioSearching::Searcher *SelectSearcher() const;
    static const RadioSearching::Record *recordOf(int typeCode);

    int m_typeCode = 0;
    QString m_criterion;
    QString m_revenueId;
    QString m_sectionId;
};

clsRadioSearch &gSearchFacade();
// The department of the last patient listing, for the patient list's row colours.
QString &gPatientListRevenueID();
// The institution name handed to the service; nothing reads it.
QString &gSearchHospital();
