/*
 * Turns a search text into the program's current request selection. The four public searches
 * differ only in the procedure, mode values and pick-list title they hand to run, which queries,
 * falls back on a modal pick list and queries again. RevenueID and CancelMode have to be set
 * before a search, since run reads them for both the query and the pick list. Requestnum, ExamID
 * and Exam read the shared globals at the moment of the call, so they follow a later change made
 * elsewhere, while the other getters keep this object's last successful search.
 */
#include "clsRequestSearch.h"

#include "Departments.h"
#include "Globals.h"
#include "SqlConnection.h"
#include "Windows.h"

#include <QDateTime>

namespace {

const QString SearchRequest = QStringLiteral("RADIOLOGY..spRadio_SearchRequest");
const QString SearchRequestCancel = QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel");
const QString SearchRequestFileNum = QStringLiteral("RADIOLOGY..spRadio_SearchRequestFileNum");

// Parses only the first 19 characters, so "2024-03-05 14:30:00.000" gives 14:30:00 without the
// fraction. Text that fails as date and time is tried as a date alone and gets midnight; null or
// unreadable text gives an invalid QDateTime.
QDateTime transDate(const QVariant &value)
{
    if (value.isNull())
        return {};
    const QString text = value.toString().trimmed();
    QDateTime dt = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return dt;
}

} // namespace

QString clsRequestSearch::Requestnum() const
{
    return G().gSelectedRequestNums;
}

QString clsRequestSearch::ExamID() const
{
    return G().gSelectedExamIDs;
}

QString clsRequestSearch::Exam() const
{
    return G().gSelectedExams;
}

bool clsRequestSearch::Validate(const QString &text)
{
    return run({ CancelMode ? SearchRequestCancel : SearchRequest, QStringLiteral("0"), QStringLiteral("0"),
                   CancelMode ? QStringLiteral("Request Cancellation")
                              : QStringLiteral("Request for Result Entry") },
        text);
}

bool clsRequestSearch::ValidateORNum(const QString &text)
{
    return run({ CancelMode ? SearchRequestCancel : SearchRequest, QStringLiteral("0"), QStringLiteral("0"),
                   CancelMode ? QStringLiteral("Requests for Cancellation")
                              : QStringLiteral("Requests for Result Entry") },
        text);
}

bool clsRequestSearch::ValidateFileNumOR(const QString &text)
{
    return run(
        { CancelMode ? SearchRequestCancel : SearchRequestFileNum, QStringLiteral("3"), QStringLiteral("3"),
            CancelMode ? QStringLiteral("Requests for Cancellation")
                       : QStringLiteral("Requests for Result Entry") },
        text);
}

// The mode changes from "1" to "0" after a pick because the second call passes the picked requests
// instead of the typed text.
bool clsRequestSearch::ValidateFileNum(const QString &text)
{
    return run(
        { CancelMode ? SearchRequestCancel : SearchRequestFileNum, QStringLiteral("1"), QStringLiteral("0"),
            CancelMode ? QStringLiteral("Requests for Cancellation")
                       : QStringLiteral("Requests for Result Entry") },
        text);
}

// Fields and globals are written only once rows are in hand, so both early returns leave the
// previous selection whole.
bool clsRequestSearch::run(const Member &member, const QString &text)
{
    const SqlConnection &c = CurrentConnection();
    Rows rows = c.callProc(member.procedure, { member.firstMode, RevenueID, text });
    if (rows.isEmpty()) {
        // The pick list searches the department its buttons chose; the requests it hands back are
        // fetched from that department.
        const Windows::Outcome pick = Windows::showModal(QStringLiteral("frmSearchRequest"),
            { { QStringLiteral("CancelMode"), CancelMode }, { QStringLiteral("FormTitle"), member.title },
                { QStringLiteral("Criteria"), text }, { QStringLiteral("SP"), member.procedure },
                { QStringLiteral("RevenueID"), RevenueID } });
        if (!pick.shown || !pick.Valid)
            return false;
        const QString department = pick.value(QStringLiteral("RevenueID")).toString();
        rows = c.callProc(member.procedure,
            { member.pickedMode, department.isEmpty() ? RevenueID : department,
                pick.value(QStringLiteral("ResultCode")).toString() });
        // Requests picked but no longer found: nothing to work on.
        if (rows.isEmpty())
            return false;
    }

    Globals &g = G();
    QStringList numbers;
    QStringList codes;
    QStringList exams;
    for (int i = 0; i < rows.count(); ++i) {
        numbers.append(rows.text(i, u"Requestnum"));
        codes.append(rows.text(i, u"ExamID"));
        exams.append(rows.text(i, u"Exam"));
    }
    // The separators differ, and code that splits these strings must match them: requests 101 and
    // 102 give "101|102", while the codes are joined with " | " and the exams with " / ".
    g.gSelectedRequestNums = numbers.join(QLatin1Char('|'));
    g.gSelectedExamIDs = codes.join(QStringLiteral(" | "));
    g.gSelectedExams = exams.join(QStringLiteral(" / "));
    // Row 0 always exists here, as an empty second result has already returned.
    m_refNum = rows.text(0, u"RefNum");
    m_hospNum = rows.text(0, u"HospNum");
    m_idNum = rows.text(0, u"IdNum");
    m_sectionId = rows.text(0, u"SectionID");
    m_doctorId = rows.text(0, u"DoctorID");
    m_status = rows.text(0, u"Status");
    const QDateTime when = transDate(rows.value(0, u"TransDate"));
    // An unreadable date leaves both texts empty; 14:30 is shown as "02:30 PM".
    m_transDate = when.isValid() ? when.toString(QStringLiteral("MM/dd/yyyy")) : QString();
    m_transTime = when.isValid() ? when.toString(QStringLiteral("hh:mm AP")) : QString();
    return true;
}
