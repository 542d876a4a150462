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

    void setRevenueID(const QString &revenueId) override { m_revenueId = revenueId; }
    void setSectionID(const QString &) override { }
    bool Validate(QString &criterion) override { return ValidatePatient(criterion); }
    bool ValidatePatient(QString &criterion) override { return lookUp(criterion).count() == 1; }
    void FillUpProperty(QString &criterion) override
    {
        const Rows found = lookUp(criterion);
        m_record = RadioSearching::Record {};
        m_record.Code = criterion;
        if (found.count() != 1)
            return;
        m_record.HospNum = found.text(0, u"HospNum");
        m_record.IdNum = found.hasColumn(u"IdNum") ? found.text(0, u"IdNum") : QString();
        m_record.FileNum = found.hasColumn(u"FileNum") ? found.text(0, u"FileNum") : QString();
        m_record.LastName = found.text(0, u"LastName");
        m_record.FirstName = found.text(0, u"FirstName");
        m_record.MiddleName = found.text(0, u"MiddleName");
        m_record.Name
            = QStringList { m_record.LastName + QLatin1Char(','), m_record.FirstName, m_record.MiddleName }
                  .join(QLatin1Char(' '))
                  .simplified();
        if (m_typeCode == RadioSearching::Outpatient)
            fillRegistration(found);
    }
    bool Found(QString &fileNumber) override
    {
        if (!ValidatePatient(fileNumber))
            return false;
        FillUpProperty(fileNumber);
        return true;
    }

    int SearchCount() const override { return 0; }
    QString SearchCaption() const override
    {
        switch (m_typeCode) {
        case RadioSearching::Outpatient:
            return QStringLiteral("Out-Patient List");
        case RadioSearching::Inpatient:
            return QStringLiteral("In-Patient List");
        default:
            return QStringLiteral("Patient List");
        }
    }
    QString CurrentCaption() const override
    {
        return m_typeCode == RadioSearching::FileNum ? QString()
                                                     : QStringLiteral("Current Registration Only");
    }
    QString SearchCriteria() const override { return m_lastCriterion; }
    QString SearchQuery() const override
    {
        return QStringLiteral("RADIOLOGY..Radio_CashAssessmentInfo_WithLastNameSearching '#1', '#2', '#3'");
    }
    const RadioSearching::Record &record() const override { return m_record; }

private:
    void fillRegistration(const Rows &found)
    {
        m_record.BirthDate = found.text(0, u"BirthDate");
        m_record.Age = found.text(0, u"Age");
        const Rows r = CurrentConnection().query(
            QStringLiteral("SELECT m.Sex, m.CivilStatus, m.HouseStreet, m.Barangay, m.Town, m.Province, "
                           "o.BillingDate, o.CompanyClassID, a.Company FROM PATIENT_DATA.tbOutPatient o "
                           "JOIN PATIENT_DATA.tbMaster m ON m.HospNum = o.HospNum "
                           "LEFT OUTER JOIN PATIENT_DATA.tbPatientAccount a ON a.IDNum = o.IDNum "
                           "WHERE o.IDNum = ?"),
            { m_record.IdNum });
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
        m_record.BillingDate = billed.isValid() ? Vb::FormatMDY(billed.date()) : QString();
    }

    Rows lookUp(const QString &criterion)
    {
        m_lastCriterion = criterion;
        const SqlConnection &c = CurrentConnection();
        if (m_typeCode == RadioSearching::FileNum)
            return c.callProc(
                QStringLiteral("Radiology.dbo.spRadio_SearchPatientByFileNum"), { m_revenueId, criterion });
        return c.callProc(QStringLiteral("RADIOLOGY..Radio_CashAssessmentInfo_WithLastNameSearching"),
            { QLatin1String(m_typeCode == RadioSearching::Outpatient ? "5" : "6"), QStringLiteral("2"),
                criterion });
    }

    int m_typeCode;
    QString m_revenueId;
    QString m_lastCriterion;
    RadioSearching::Record m_record;
};

// The sections a template can belong to (202), by code or name; the record holds the section's
// code (Code) and name (Name).
class SectionSearcher : public RadioSearching::Searcher
{
public:
    void setRevenueID(const QString &) override { }
    void setSectionID(const QString &) override { }
    bool Validate(QString &criterion) override
    {
        m_lastCriterion = criterion;
        if (lookUp(QStringLiteral("1"), criterion).count() == 1)
            return true;
        m_count = lookUp(QStringLiteral("2"), criterion).first(u"RecCount").toInt();
        return false;
    }
    bool ValidatePatient(QString &criterion) override { return Validate(criterion); }
    void FillUpProperty(QString &criterion) override
    {
        const Rows found = lookUp(QStringLiteral("1"), criterion);
        m_record = RadioSearching::Record {};
        m_record.Code = criterion;
        if (found.count() != 1)
            return;
        m_record.Code = found.text(0, u"RevenueID");
        m_record.Name = found.text(0, u"SectionName");
    }
    bool Found(QString &) override { return false; }

    int SearchCount() const override { return m_count; }
    QString SearchCaption() const override { return QStringLiteral("Sections"); }
    QString CurrentCaption() const override { return {}; }
    QString SearchCriteria() const override { return m_lastCriterion; }
    QString SearchQuery() const override
    {
        return QStringLiteral("RADIOLOGY..spRadio_SearchSections '0', '##'");
    }
    const RadioSearching::Record &record() const override { return m_record; }

private:
    static Rows lookUp(const QString &mode, const QString &criterion)
    {
        return CurrentConnection().callProc(
            QStringLiteral("RADIOLOGY..spRadio_SearchSections"), { mode, criterion });
    }

    int m_count = 0;
    QString m_lastCriterion;
    RadioSearching::Record m_record;
};

} // namespace

void installRadioSearch()
{
    RadioSearching::setFactory([](int typeCode) -> std::unique_ptr<RadioSearching::Searcher> {
        if (typeCode == RadioSearching::Outpatient || typeCode == RadioSearching::Inpatient
            || typeCode == RadioSearching::FileNum)
            return std::make_unique<PatientSearcher>(typeCode);
        if (typeCode == RadioSearching::Section)
            return std::make_unique<SectionSearcher>();
        return nullptr;
    });
}
