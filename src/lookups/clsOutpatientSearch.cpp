/*
 * Identifies one out-patient registration and copies it into the object's fields. The typed number
 * is tried first; if it does not give exactly one row, the user picks from a modal list and the
 * picked code is read again. The fields change only once a row is in hand.
 */
#include "clsOutpatientSearch.h"

#include "Departments.h"
#include "SqlConnection.h"
#include "Vb.h"
#include "Windows.h"

#include <QLocale>

namespace {

QString datePart(const QString &stored)
{
    // Empty or unparsable text gives an empty date.
    const QDateTime when = Vb::ParseIso(stored.trimmed());
    return when.isValid() ? when.date().toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QString timePart(const QString &stored)
{
    const QDateTime when = Vb::ParseIso(stored.trimmed());
    // The C locale keeps AM and PM in English whatever the user's settings: 14:30 becomes
    // "02:30PM".
    return when.isValid() ? QLocale::c().toString(when.time(), QStringLiteral("hh:mmAP")) : QString();
}

} // namespace

Rows clsOutpatientSearch::registrations(bool currentOnly, int searchType, const QString &criterion)
{
    return CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD"),
        { currentOnly ? QStringLiteral("1") : QStringLiteral("0"), QString::number(searchType), criterion });
}

bool clsOutpatientSearch::ValidatePatient(const QString &criterion)
{
    // All registrations, current or not, by admission number.
    Rows found = registrations(false, 1, criterion);
    // No row and several rows both lead to the list, which opens with the typed criterion.
    if (found.count() != 1) {
        const Windows::Outcome picked = Windows::showModal(
            QStringLiteral("frmRegisteredOPD"), { { QStringLiteral("PatientRecord"), criterion } });
        if (!picked.Valid)
            return false;
        found = registrations(false, 1, picked.value(QStringLiteral("ResultCode")).toString());
        // The registration went between the pick and the read: nothing was identified.
        if (found.isEmpty())
            return false;
    }
    fill(found);
    return true;
}

void clsOutpatientSearch::fill(const Rows &found)
{
    // Reads row 0, so the caller must have checked that there is one.
    Idnumber = found.text(0, u"IdNum");
    HospitalNumber = found.text(0, u"HospNum");
    LastName = found.text(0, u"LastName");
    FirstName = found.text(0, u"FirstName");
    MiddleName = found.text(0, u"MiddleName");
    AccountNum = found.text(0, u"AccountNum");
    company = found.text(0, u"company");
    AdmDate = datePart(found.text(0, u"AdmDate"));
    // Date and time come from the same stored column, split by the two helpers.
    AdmTime = timePart(found.text(0, u"AdmDate"));
    DcrDate = datePart(found.text(0, u"DcrDate"));
    DcrTime = timePart(found.text(0, u"DcrDate"));
    BillingDate = datePart(found.text(0, u"BillingDate"));
    Sex = found.text(0, u"Sex");
    BirthDate = found.text(0, u"BirthDate");
    Age = found.text(0, u"Age");
    HouseStreet = found.text(0, u"HouseStreet");
    Barangay = found.text(0, u"Barangay");
    Town = found.text(0, u"Town");
    Province = found.text(0, u"Province");
    CivilStatus = found.text(0, u"CivilStatus");
    if (CivilStatus.isEmpty())
        CivilStatus = QStringLiteral("1");
}
