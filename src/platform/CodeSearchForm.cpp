/*
 * Finds one master-list entry for a typed text through a single stored procedure, whose second
 * argument selects an exact look-up, a count or the list behind the pick window. A search runs the
 * look-up first and goes on to the count and the window only if that does not give exactly one
 * row. The row found is then copied into the record that belongs to the mode, and the caller reads
 * it there. The connection comes from the derived class.
 */
#include "CodeSearchForm.h"

#include "Components.h"

#include "RadError.h"
#include "Rows.h"
#include "SqlConnection.h"
#include "Windows.h"

namespace {

const QString Procedure = QStringLiteral("Build_File..spCode_Search");

// Fills the part that the exam and revenue records share, from the first row; the caller adds the
// name, which each record keeps in a field of its own.
void readRates(ExamRecordRates &record, const Rows &row)
{
    record.ResultCode = row.text(0, u"ResultCode");
    double *rates[] = { &record.RateA, &record.RateB, &record.RateC, &record.RateD, &record.RateE,
        &record.RateF, &record.RateG, &record.RateH };
    // The column name is built from the index, so i = 2 reads "RateC" into the third pointer; the
    // array must stay in the order A to H. Text that is not a number becomes 0.
    for (int i = 0; i < 8; ++i)
        *rates[i] = row.text(0, QStringLiteral("Rate") + QLatin1Char(char('A' + i))).toDouble();
    record.FixRate = row.text(0, u"FixRate");
    record.Classification = row.text(0, u"Classification");
}

} // namespace

// Also serves as the check on the mode: the search calls it before it touches the database, so an
// unknown mode throws there. A new list needs a case here and one in keep().
QString CodeSearchOnDatabase::listTitle(int mode)
{
    switch (mode) {
    case CodeSearchMode::Addresses:
        return QStringLiteral("Addresses");
    case CodeSearchMode::Doctors:
        return QStringLiteral("Doctors");
    case CodeSearchMode::Companies:
        return QStringLiteral("Companies");
    case CodeSearchMode::CTExams:
        return QStringLiteral("CT Exams");
    case CodeSearchMode::NuclearExams:
        return QStringLiteral("Nuclear Medicine Exams");
    case CodeSearchMode::OtherRevenues:
        return QStringLiteral("Other Revenues");
    case CodeSearchMode::UltrasoundExams:
        return QStringLiteral("Ultrasound Exams");
    case CodeSearchMode::XRayExams:
        return QStringLiteral("X-Ray Exams");
    default:
        throw RadError(
            QStringLiteral("The code search has no list %1").arg(mode), QStringLiteral("clsCodeSearch"));
    }
}

// The procedure takes its arguments by position: mode, kind, section, text. The section goes along
// for every mode, not just for other revenues.
Rows CodeSearchOnDatabase::run(int mode, const QString &kind, const QString &text) const
{
    return searchConnection().callProc(Procedure, { QString::number(mode), kind, OtherSectionID, text });
}

bool CodeSearchOnDatabase::SearchListing(const QString &criteria, int mode)
{
    const QString title = listTitle(mode);
    Rows found = run(mode, QStringLiteral("1"), criteria);
    if (found.count() != 1) {
        // The order matters: without SearchMode the count is never run, and a count of zero
        // returns before an empty pick window could open.
        if (!SearchMode || run(mode, QStringLiteral("2"), criteria).first(u"RecCount").toInt() <= 0)
            return false;
        const Windows::Outcome pick = Windows::showModal(QStringLiteral("frmSearch"),
            { { QStringLiteral("SearchCaption"), title }, { QStringLiteral("Criteria"), criteria },
                { QStringLiteral("Query"),
                    QStringList { Procedure, QString::number(mode), QStringLiteral("0"), OtherSectionID,
                        QStringLiteral("##") } } });
        if (!pick.Valid)
            return false;
        // The window hands back only a code, so the full row is fetched by a second look-up. Here
        // any row will do, and keep() reads the first; none means the entry could not be found
        // again, and the records stay as they were.
        found = run(mode, QStringLiteral("1"), pick.value(QStringLiteral("ResultCode")).toString());
        if (found.isEmpty())
            return false;
    }
    keep(mode, found);
    return true;
}

// Overwrites only the record of the given mode; the others keep the result of their own last
// search.
void CodeSearchOnDatabase::keep(int mode, const Rows &row)
{
    const QString name = row.text(0, u"Name");
    switch (mode) {
    case CodeSearchMode::Addresses:
        AddressRecord = { row.text(0, u"ResultCode"), row.text(0, u"Town"), row.text(0, u"Province") };
        break;
    case CodeSearchMode::Doctors:
        DoctorRecord = { row.text(0, u"ResultCode"), row.text(0, u"LastName"), row.text(0, u"FirstName"),
            row.text(0, u"MiddleName") };
        break;
    case CodeSearchMode::Companies:
        CompanyRecord = { row.text(0, u"ResultCode"), name, row.text(0, u"HMO") == QLatin1String("Y") };
        break;
    case CodeSearchMode::CTExams:
        readRates(CTExamRecord, row);
        CTExamRecord.CTExam = name;
        break;
    case CodeSearchMode::NuclearExams:
        readRates(NuclearExamRecord, row);
        NuclearExamRecord.NuclearExam = name;
        break;
    case CodeSearchMode::OtherRevenues:
        readRates(OtherRevenueRecord, row);
        OtherRevenueRecord.otherrevenue = name;
        break;
    case CodeSearchMode::UltrasoundExams:
        readRates(UltraSoundRecord, row);
        UltraSoundRecord.ULTRAExam = name;
        break;
    case CodeSearchMode::XRayExams:
        readRates(XRayExamRecord, row);
        XRayExamRecord.XRAYExam = name;
        break;
    default:
        break;
    }
}

const SqlConnection &CodeSearch::searchConnection() const
{
    if (!m_connection)
        throw RadError(QStringLiteral("The code search has no connection."), progId());
    return *m_connection;
}
