/*
 * Routes a search to one of the process-wide search objects by type code, and falls back on a
 * modal pick window when the criterion alone does not settle it. Both listing calls take the same
 * path: remember the type and criterion, select the object, hand it the department where the type
 * needs one, validate, let the user pick if allowed, then load the record with FillUpProperty. The
 * record stays in the shared object, where recordOf reads it for the getters. A department or
 * section set on the facade reaches an object at the next listing, so set it first.
 */
#include "clsRadioSearch.h"

#include "Globals.h"
#include "Windows.h"

#include <array>

namespace {

// The six process-wide search objects, by type code from 201.
std::array<std::unique_ptr<RadioSearching::Searcher>, 6> &searchers()
{
    static std::array<std::unique_ptr<RadioSearching::Searcher>, 6> s;
    return s;
}

// The object of a type code, made on first use (a search before Initialize_Classes has one to
// ask too); null for a code outside 201 to 206.
RadioSearching::Searcher *searcher(int typeCode)
{
    // The array index below is the code less 201, so 201 gives slot 0 and 206 slot 5; any other
    // code must be turned away here.
    if (typeCode < RadioSearching::Interpretation || typeCode > RadioSearching::FileNum)
        return nullptr;
    std::unique_ptr<RadioSearching::Searcher> &slot
        = searchers()[size_t(typeCode - RadioSearching::Interpretation)];
    if (!slot)
        slot = RadioSearching::make(typeCode);
    return slot.get();
}

} // namespace

// The search objects live in their process-wide slots, so the current object is the slot's own
// and a search leaves nothing to store back.
RadioSearching::Searcher *clsRadioSearch::SelectSearcher() const
{
    return searcher(m_typeCode);
}

// Asking makes the object if its slot is still empty. Do not keep the pointer across
// Initialize_Classes, which replaces the objects.
const RadioSearching::Record *clsRadioSearch::recordOf(int typeCode)
{
    const RadioSearching::Searcher *s = searcher(typeCode);
    return s ? &s->record() : nullptr;
}

bool clsRadioSearch::SearchListing(QString criterion, int typeCode, bool viewMode)
{
    m_typeCode = typeCode;
    m_criterion = criterion;
    RadioSearching::Searcher *s = SelectSearcher();
    if (!s)
        return false;
    if (typeCode != RadioSearching::Employee)
        s->setRevenueID(m_revenueId);
    if (typeCode == RadioSearching::Interpretation)
        s->setSectionID(m_sectionId);
    bool found = s->Validate(m_criterion);
    if (viewMode && !found) {
        // With a count of zero no window opens and the search answers false.
        if (s->SearchCount() > 0) {
            const Windows::Outcome picked = Windows::showModal(QStringLiteral("frmSearch"),
                { { QStringLiteral("SearchCaption"), s->SearchCaption() },
                    { QStringLiteral("Criteria"), s->SearchCriteria() },
                    { QStringLiteral("Query"), s->SearchQuery() } });
            // The picked code replaces the typed text, so FillUpProperty below loads the record by
            // that code.
            if (picked.Valid)
                m_criterion = picked.value(QStringLiteral("ResultCode")).toString();
            found = picked.Valid;
        }
    }
    if (found)
        s->FillUpProperty(m_criterion);
    return found;
}

bool clsRadioSearch::PatientListing(QString criterion, int typeCode, bool viewMode)
{
    // Stored before the type code is checked and before the patient list opens, since that list
    // colours its rows by it.
    gPatientListRevenueID() = m_revenueId;
    m_typeCode = typeCode;
    m_criterion = criterion;
    RadioSearching::Searcher *s = SelectSearcher();
    if (!s)
        return false;
    if (typeCode == RadioSearching::FileNum)
        s->setRevenueID(m_revenueId);
    bool found = s->ValidatePatient(m_criterion);
    if (viewMode && !found) {
        const Windows::Outcome picked = Windows::showModal(QStringLiteral("frmPatientListOPD"),
            { { QStringLiteral("ListCaption"), s->SearchCaption() },
                { QStringLiteral("CurrentCaption"), s->CurrentCaption() },
                { QStringLiteral("PatientRecord"), s->SearchCriteria() },
                { QStringLiteral("PatientQuery"), s->SearchQuery() } });
        if (picked.Valid)
            m_criterion = picked.value(QStringLiteral("ResultCode")).toString();
        found = picked.Valid;
    }
    if (found)
        s->FillUpProperty(m_criterion);
    return found;
}

bool clsRadioSearch::FileNumFound(QString &fileNumber)
{
    RadioSearching::Searcher *s = searcher(RadioSearching::FileNum);
    if (!s)
        return false;
    // Uses the program's current department, not the one set on this facade; the next file-number
    // listing hands the object its own again.
    s->setRevenueID(G().gRevenueID);
    return s->Found(fileNumber);
}

void clsRadioSearch::setHospital(const QString &name)
{
    gSearchHospital() = name;
}

void clsRadioSearch::Initialize_Classes()
{
    // Objects already in the slots are destroyed here, and the records they had found go with
    // them.
    for (int code = RadioSearching::Interpretation; code <= RadioSearching::FileNum; ++code)
        searchers()[size_t(code - RadioSearching::Interpretation)] = RadioSearching::make(code);
}

clsRadioSearch &gSearchFacade()
{
    static clsRadioSearch facade;
    return facade;
}

QString &gPatientListRevenueID()
{
    static QString id;
    return id;
}

QString &gSearchHospital()
{
    static QString name;
    return name;
}
