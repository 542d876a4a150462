#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The patient and file-number search component: one search object per type code, each of
// which validates a criterion, loads the record it names and describes the pick list that
// lets the user choose when the criterion names no single record. The search service
// (clsRadioSearch) drives them; the getters expose the record each one found last.
namespace RadioSearching {

// Type codes of the search objects.
enum TypeCode : int {
    Interpretation = 201,
    Section = 202,
    Employee = 203,
    Outpatient = 204,
    Inpatient = 205,
    FileNum = 206,
};

// The record a search object found last; the fields a kind of object has no use for stay empty.
struct Record
{
    QString Code; // the code the record was loaded by
    QString HospNum;
    QString IdNum;
    QString FileNum;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString Name; // "LAST, FIRST MIDDLE", or the description of a code
    // Out-patient registrations (204) also carry what the request window is filled from.
    QString BirthDate;
    QString Age;
    QString Sex;
    QString CivilStatus; // empty, or the index of the civil status (0 child to 5 divorced)
    QString HouseStreet;
    QString Barangay;
    QString Town;
    QString Province;
    QString company;
    QString CompanyClassID;
    QString BillingDate; // month/day/year of the day the registration's bill was closed; empty while open
};

class Searcher
{
public:
    virtual ~Searcher() = default;

    virtual void setRevenueID(const QString &revenueId) = 0;
    virtual void setSectionID(const QString &sectionId) = 0;

    // List searches (201 to 203): whether the criterion names one record.
    virtual bool Validate(QString &criterion) = 0;
    // Patient searches (204 to 206): the same for a patient or file number.
    virtual bool ValidatePatient(QString &criterion) = 0;
    // Loads the record the criterion names (empty fields when it names none).
    virtual void FillUpProperty(QString &criterion) = 0;
    // The file-number object: whether the file number belongs to a patient of the department
    // (and the record then holds that patient).
    virtual bool Found(QString &fileNumber) = 0;

    // How many records the pick list of the criterion last validated would offer.
    virtual int SearchCount() const = 0;
    // The pick list: its caption, criteria, query and (patient lists) the current-only caption.
    // The query is a procedure and its arguments, never statement text: in list queries "##"
    // stands for the text typed, in patient queries "#1", "#2" and "#3" for the current-only
    // flag, the search type and the text; each is handed to the procedure as a value.
    virtual QString SearchCaption() const = 0;
    virtual QString CurrentCaption() const = 0;
    virtual QString SearchCriteria() const = 0;
    virtual QStringList SearchQuery() const = 0;

    virtual const Record &record() const = 0;
};

// The search object of a type code made by the installed implementation; null for a code
// outside 201 to 206.
std::unique_ptr<Searcher> make(int typeCode);
using Factory = std::function<std::unique_ptr<Searcher>(int typeCode)>;
// Installs the implementation (at start-up, and by tests); empty restores none.
void setFactory(Factory factory);

} // namespace RadioSearching
