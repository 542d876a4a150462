/*
 * Looks patients up through one stored procedure, either as a list or as a single match copied
 * into the object's fields. Both paths go through query(); the list path reports database errors
 * itself, while the single lookup lets them through.
 */
#include "clsAssessInfo.h"

#include "Departments.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <QCoreApplication>

Rows clsAssessInfo::query(int group, int field, const QString &text)
{
    // Names are stored with back-quotes for apostrophes.
    return CurrentConnection().callProc(
        QStringLiteral("RADIOLOGY..Radio_CashAssessmentInfo_WithLastNameSearching"),
        { QString::number(group), QString::number(field), Vb::ToBackQuote(text) });
}

std::optional<Rows> clsAssessInfo::PatientList(int group, int field, const QString &text) const
{
    try {
        Rows rows = query(group, field, text);
        if (rows.isEmpty())
            return std::nullopt;
        return rows;
    } catch (const RadError &e) {
        // After the message the caller gets the same empty answer as for no match.
        Ui::MsgBox(e.description() + QStringLiteral(" Patient Listing."));
        return std::nullopt;
    }
}

bool clsAssessInfo::PatientInformationFound(int group, int field, const QString &text)
{
    // Pending events run before the query, so other handlers may execute here while the fields
    // still describe the previous patient.
    QCoreApplication::processEvents();
    const Rows found = query(group, field, text);
    if (found.count() != 1)
        return false;
    Idnumber = found.text(0, u"IdNum");
    HospNumber = found.text(0, u"HospNum");
    LastName = found.text(0, u"LastName");
    FirstName = found.text(0, u"FirstName");
    MiddleName = found.text(0, u"MiddleName");
    ZipCode = found.text(0, u"ZipCode");
    Barangay = found.text(0, u"Address");
    Sex = found.text(0, u"Sex");
    BirthDate = found.text(0, u"BirthDate");
    CivilStatus = found.text(0, u"CivilStatusId");
    Age = found.text(0, u"Age");
    ReqDocID = found.text(0, u"ReqDocID");
    ReqDocName = found.text(0, u"ReqDocName");
    return true;
}

clsAssessInfo &gAssessInfo()
{
    // Created on first use and shared, so the next successful lookup overwrites the fields for
    // every user.
    static clsAssessInfo info;
    return info;
}
