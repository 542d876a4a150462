/*
 * Reads a patient's data into one array by hospital number and hands out the section file numbers
 * from it. The column table, the array and the numbered getters share one order, so a new or moved
 * column has to change in all three.
 */
#include "clsPatientInfo.h"

#include "Departments.h"
#include "Rows.h"
#include "SqlConnection.h"

namespace {
// The columns of the lookup, in the order of the record's fields.
const char16_t *const columns[] = { u"HospNum", u"LastName", u"FirstName", u"MiddleName", u"CivilStatus",
    u"Sex", u"BirthDate", u"Age", u"XRayNum", u"UltraNum", u"CTNum", u"MRINum", u"MAMMONum", u"OBNum",
    u"NucNum", u"TelNum", u"HouseStreet", u"Barangay", u"ZipCode", u"Town", u"Province" };
} // namespace

QString clsPatientInfo::getHospNum(const QString &registrationNumber) const
{
    const Rows found = CurrentConnection().callProc(
        QStringLiteral("Radiology.dbo.spRadio_GetHospitalNumber"), { registrationNumber });
    return found.isEmpty() ? QStringLiteral("CASH") : found.text(0, u"HospNum");
}

bool clsPatientInfo::Search(const QString &hospitalNumber)
{
    const Rows found
        = CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_PatientInfo"), { hospitalNumber });
    if (found.isEmpty())
        return false;
    // Values are gathered here first: if a read throws halfway, the fields still describe the
    // previous patient and not a mixture of two.
    QString values[FieldCount];
    for (int i = 0; i < FieldCount; ++i)
        values[i] = found.hasColumn(columns[i]) ? found.text(0, columns[i]) : QString();
    std::copy(std::begin(values), std::end(values), std::begin(m_fields));
    return true;
}

QString clsPatientInfo::FileNumber(const QString &sectionWord) const
{
    // Case does not matter, so "xray" finds the X-ray number, but the word is not trimmed.
    const QString word = sectionWord.toUpper();
    if (word == QLatin1String("XRAY"))
        return XRayNum();
    if (word == QLatin1String("CTSCAN"))
        return CTNum();
    if (word == QLatin1String("ULTRA"))
        return UltraNum();
    if (word == QLatin1String("MRI"))
        return MRINum();
    if (word == QLatin1String("MAMMO"))
        return MAMMONum();
    if (word == QLatin1String("OBULTRA"))
        return OBNum();
    if (word == QLatin1String("NUCLEAR"))
        return NucNum();
    return {};
}
