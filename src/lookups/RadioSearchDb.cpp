/*
 * Answers the radiology search component's lookups from the hospital database, through two kinds
 * of searcher that one factory hands out by type code. A lookup passes the criterion to a stored
 * procedure, and exactly one row counts as a match; FillUpProperty turns that row into the record
 * that record() returns. Validating and filling each query afresh, so no rows are kept between
 * them, only the criterion, the IDs set beforehand and the record. SearchCaption and SearchQuery
 * describe a pick list to the caller, the query being a procedure name followed by its arguments.
 */
#include "RadioSearchDb.h"

#include "Departments.h"
#include "RadioSearch.h"
#include "Rows.h"
#include "SqlConnection.h"
#include "Vb.h"

namespace {

// Out-patients (204) and in-patients (205) by registration number, and patients by the file
// number of the department (206).
class PatientSearcher : public RadioSearching::Searcher
{
public:
    explicit PatientSearcher(int typeCode)
        : m_typeCode(typeCode)
    {
    }

    // Used by the file-number kind alone, in its lookup and in its list query, so it has to be set
    // before either.
    void setRevenueID(const QString &revenueId) override { m_revenueId = revenueId; }
    // No patient procedure called here takes a section, so the value is dropped.
    void setSectionID(const QString &) override { }
    bool Validate(QString &criterion) override { return ValidatePatient(criterion); }
    // No row and several rows both fail. The lookup stores the criterion on the way, so
    // SearchCriteria returns it after a failed validation too.
    bool ValidatePatient(QString &criterion) override { return lookUp(criterion).count() == 1; }
    void FillUpProperty(QString &criterion) override
    {
        // Runs its own lookup and so needs no earlier Validate. It comes before the reset: if the
        // query throws, the previous record is still whole.
        const Rows found = lookUp(criterion);
        // From here nothing of the previous patient remains. With no match, or several, the record
        // holds the criterion as its Code and nothing else.
        m_record = RadioSearching::Record {};
        m_record.Code = criterion;
        if (found.count() != 1)
            return;
        m_record.HospNum = found.text(0, u"HospNum");
        // The kinds are answered by different procedures, so these two columns are read where the
        // result has them and left empty where it does not.
        m_record.IdNum = found.hasColumn(u"IdNum") ? found.text(0, u"IdNum") : QString();
        m_record.FileNum = found.hasColumn(u"FileNum") ? found.text(0, u"FileNum") : QString();
        m_record.LastName = found.text(0, u"LastName");
        m_record.FirstName = found.text(0, u"FirstName");
        m_record.MiddleName = found.text(0, u"MiddleName");
        // Joining "Doe,", "Jane" and an empty middle name gives "Doe, Jane " with a trailing
        // space; simplified() removes it, along with doubled spaces inside the names.
        m_record.Name
            = QStringList { m_record.LastName + QLatin1Char(','), m_record.FirstName, m_record.MiddleName }
                  .join(QLatin1Char(' '))
                  .simplified();
        // In-patients and file-number patients keep the empty defaults in the address, company and
        // billing fields, as well as in birth date and age.
        if (m_typeCode == RadioSearching::Outpatient)
            fillRegistration(found);
    }
    // Validates before filling, so a failed search leaves the record as it was, whereas calling
    // FillUpProperty directly would clear it. A successful search runs the lookup twice.
    bool Found(QString &fileNumber) override
    {
        if (!ValidatePatient(fileNumber))
            return false;
        FillUpProperty(fileNumber);
        return true;
    }

    // Patient kinds are not counted: the answer is 0 even when the last lookup gave several rows.
    int SearchCount() const override { return 0; }
    // The admissions' list is "Confined Patients", which offers no out-patient registration.
    QString SearchCaption() const override
    {
        switch (m_typeCode) {
        case RadioSearching::Outpatient:
            return QStringLiteral("Registered Outpatients");
        case RadioSearching::Inpatient:
            return QStringLiteral("Confined Patients");
        default:
            return QStringLiteral("Patients with File Numbers");
        }
    }
    QString CurrentCaption() const override
    {
        return m_typeCode == RadioSearching::FileNum ? QString()
                                                     : QStringLiteral("Current Registration Only");
    }
    QString SearchCriteria() const override { return m_lastCriterion; }
    QStringList SearchQuery() const override
    {
        // The "#" entries go out as literal text; nothing here replaces them. The file-number list
        // carries the revenue ID where the other two have "#1".
        switch (m_typeCode) {
        case RadioSearching::Outpatient:
            return { QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD"), QStringLiteral("#1"),
                QStringLiteral("#2"), QStringLiteral("#3") };
        case RadioSearching::Inpatient:
            return { QStringLiteral("RADIOLOGY..spGlobal_RegisteredIPD"), QStringLiteral("#1"),
                QStringLiteral("#2"), QStringLiteral("#3") };
        default:
            return { QStringLiteral("RADIOLOGY..spGlobal_FileNumList"), m_revenueId, QStringLiteral("#2"),
                QStringLiteral("#3") };
        }
    }
    // The reference stays valid as long as the searcher does, but its contents change with the
    // next fill, so copy what must outlast that.
    const RadioSearching::Record &record() const override { return m_record; }

private:
    void fillRegistration(const Rows &found)
    {
        m_record.BirthDate = found.text(0, u"BirthDate");
        m_record.Age = found.text(0, u"Age");
        // The lookup row lacks these details, so they are read by the registration number just
        // stored in IdNum, which must therefore be set first. The outer join keeps a registration
        // that has no patient account; an inner join would lose its address and billing date as
        // well.
        const Rows r = CurrentConnection().query(
            QStringLiteral("SELECT m.Sex, m.CivilStatus, m.HouseStreet, m.Barangay, m.Town, m.Province, "
                           "o.BillingDate, o.CompanyClassID, a.Company FROM PATIENT_DATA.tbOutPatient o "
                           "JOIN PATIENT_DATA.tbMaster m ON m.HospNum = o.HospNum "
                           "LEFT OUTER JOIN PATIENT_DATA.tbPatientAccount a ON a.IDNum = o.IDNum "
                           "WHERE o.IDNum = ?"),
            { m_record.IdNum });
        // Birth date and age, taken from the lookup row, stay filled in this case.
        if (r.isEmpty())
            return;
        m_record.Sex = r.text(0, u"Sex");
        m_record.CivilStatus = r.text(0, u"CivilStatus");
        m_record.HouseStreet = r.text(0, u"HouseStreet");
        m_record.Barangay = r.text(0, u"Barangay");
        m_record.Town = r.text(0, u"Town");
        m_record.Province = r.text(0, u"Province");
        m_record.company = r.text(0, u"Company");
        m_record.CompanyClassID = r.text(0, u"CompanyClassID");
        const QDateTime billed = Vb::ParseIso(r.text(0, u"BillingDate"));
        // A billing date that cannot be parsed, an empty one included, ends up as empty text.
        m_record.BillingDate = billed.isValid() ? Vb::FormatMDY(billed.date()) : QString();
    }

    Rows lookUp(const QString &criterion)
    {
        m_lastCriterion = criterion;
        const SqlConnection &c = CurrentConnection();
        if (m_typeCode == RadioSearching::FileNum)
            return c.callProc(
                QStringLiteral("Radiology.dbo.spRadio_SearchPatientByFileNum"), { m_revenueId, criterion });
        // The same procedure as clsAssessInfo::query, with its group and field numbers: 204 asks
        // group 5 (all out-patient registrations), 205 asks group 6 (all admissions), both by
        // field 2, the registration number.
        return c.callProc(QStringLiteral("RADIOLOGY..Radio_CashAssessmentInfo_WithLastNameSearching"),
            { QLatin1String(m_typeCode == RadioSearching::Outpatient ? "5" : "6"), QStringLiteral("2"),
                criterion });
    }

    // Fixed at construction; it selects the procedure, the captions and which record fields get
    // filled.
    int m_typeCode;
    QString m_revenueId;
    QString m_lastCriterion;
    RadioSearching::Record m_record;
};

// Interpretations of the department (201, narrowed to a section when one is set), sections
// (202) and employees (203), by code; the generic pick list offers those whose code is the text
// or whose name starts with it.
class ListSearcher : public RadioSearching::Searcher
{
public:
    explicit ListSearcher(int typeCode)
        : m_typeCode(typeCode)
    {
    }

    void setRevenueID(const QString &revenueId) override { m_revenueId = revenueId; }
    void setSectionID(const QString &sectionId) override { m_sectionId = sectionId; }
    bool Validate(QString &criterion) override
    {
        // SearchCount and SearchCriteria work from this text, so Validate has to run before them;
        // FillUpProperty does not store its criterion.
        m_lastCriterion = criterion;
        return call(QStringLiteral("E"), criterion).count() == 1;
    }
    bool ValidatePatient(QString &criterion) override { return Validate(criterion); }
    void FillUpProperty(QString &criterion) override
    {
        const Rows found = call(QStringLiteral("E"), criterion);
        m_record = RadioSearching::Record {};
        m_record.Code = criterion;
        if (found.count() != 1)
            return;
        // On a match the stored code replaces the typed text, so the record carries the code as
        // the database writes it.
        m_record.Code = found.text(0, u"Code");
        if (m_typeCode == RadioSearching::Employee) {
            m_record.LastName = found.text(0, u"LastName");
            m_record.FirstName = found.text(0, u"FirstName");
            m_record.MiddleName = found.text(0, u"MiddleName");
            m_record.Name = QStringList { m_record.LastName + QLatin1Char(','), m_record.FirstName,
                m_record.MiddleName }
                                .join(QLatin1Char(' '))
                                .simplified();
        } else {
            // Interpretations and sections have a single description, which takes the place of the
            // assembled name.
            m_record.Name = found.text(0, u"Description");
        }
    }
    // Finds nothing for these kinds and touches neither record nor criterion; use Validate and
    // then FillUpProperty instead.
    bool Found(QString &) override { return false; }

    int SearchCount() const override
    {
        // Mode "C" returns the number of matches in RecCount, where mode "E" returns the matching
        // rows themselves. A result without rows counts as 0.
        const Rows counted = call(QStringLiteral("C"), m_lastCriterion);
        return counted.isEmpty() ? 0 : counted.text(0, u"RecCount").toInt();
    }
    QString SearchCaption() const override
    {
        switch (m_typeCode) {
        case RadioSearching::Interpretation:
            return QStringLiteral("Interpretations");
        case RadioSearching::Section:
            return QStringLiteral("Sections");
        default:
            return QStringLiteral("Employees");
        }
    }
    QString CurrentCaption() const override { return {}; }
    QString SearchCriteria() const override { return m_lastCriterion; }
    // The list query has "##" in the position where a lookup puts its text.
    QStringList SearchQuery() const override { return arguments(QStringLiteral("L"), QStringLiteral("##")); }
    const RadioSearching::Record &record() const override { return m_record; }

private:
    // The procedure of the kind and its arguments for a mode and a text.
    QStringList arguments(const QString &mode, const QString &text) const
    {
        // The procedure name must stay first, because call() splits the list there. An
        // interpretation search passes the section ID even when none was set; a type code other
        // than 201 or 202 falls through to employees.
        switch (m_typeCode) {
        case RadioSearching::Interpretation:
            return { QStringLiteral("RADIOLOGY..spRadio_InterpretationSearch"), mode, m_revenueId,
                m_sectionId, text };
        case RadioSearching::Section:
            return { QStringLiteral("RADIOLOGY..spRadio_SectionSearch"), mode, text };
        default:
            return { QStringLiteral("RADIOLOGY..spRadio_EmployeeSearch"), mode, text };
        }
    }
    Rows call(const QString &mode, const QString &text) const
    {
        const QStringList a = arguments(mode, text);
        // The connection is fetched for each call and not kept in the searcher.
        return CurrentConnection().callProc(a.first(), a.mid(1));
    }

    int m_typeCode;
    QString m_revenueId;
    QString m_sectionId;
    QString m_lastCriterion;
    RadioSearching::Record m_record;
};

} // namespace

void installRadioSearch()
{
    // Each request gets a new searcher that the caller owns, so criteria and records are not
    // shared between searches.
    RadioSearching::setFactory([](int typeCode) -> std::unique_ptr<RadioSearching::Searcher> {
        if (typeCode == RadioSearching::Outpatient || typeCode == RadioSearching::Inpatient
            || typeCode == RadioSearching::FileNum)
            return std::make_unique<PatientSearcher>(typeCode);
        // Every code other than the three patient kinds lands here, and ListSearcher treats one it
        // does not know as employees.
        return std::make_unique<ListSearcher>(typeCode);
    });
}
