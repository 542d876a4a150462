/*
 * Writes a result and its log rows in one transaction, after checking that the stored row is still
 * the one the window knows. ResultSaver::save reads that row through stored(), lets saveKindFor
 * choose between a first save and an edit, and fills the procedures' arguments from the positional
 * builders. It then reports the new state through afterSave. The order of the steps matters: the
 * comparison comes before the first write, and the old text is archived before it is replaced. An
 * error that leaves the transaction's body abandons the save, except that a failed activity-log
 * remark is passed over.
 */
#include "ResultSave.h"

#include "RadError.h"
#include "SqlConnection.h"
#include "Vb.h"

namespace ResultEntry {
namespace {

QString dateTimeText(const QDateTime &value)
{
    // An invalid date becomes empty text, so a window without an examination date still fills that
    // argument's position.
    return value.isValid() ? value.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")) : QString();
}

QString dateText(const QDate &value)
{
    return value.isValid() ? value.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// The section result table of the department, as its row in the departments table names it.
QString sectionResultTable(const SqlConnection &c, const QString &revenueId)
{
    const QString table = c.scalar(QStringLiteral("SELECT resultTableName FROM RADIOLOGY.tbRadiologyRevenues "
                                                  "WHERE RevenueID = ?"),
                               { revenueId })
                              .toString();
    // A table name cannot be a bound value, so save() puts this one into the statement text
    // itself. That is why a name that is not a plain identifier throws here, as does an empty one,
    // before such a statement is built.
    if (table.isEmpty() || !SqlConnection::isPlainIdentifier(table))
        throw DbError(QStringLiteral("The department '%1' has no result table.").arg(revenueId));
    return QStringLiteral("RADIOLOGY.") + table;
}

qlonglong requestKey(const QString &requestNum)
{
    bool ok = false;
    // The whole trimmed text has to be a number: " 1024 " gives 1024, while "1024A" and empty text
    // throw instead of matching some other request.
    const qlonglong n = requestNum.trimmed().toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is no request number.").arg(requestNum.trimmed()));
    return n;
}

QString hospitalLine(const ResultValues &v)
{
    return v.hospNum + QStringLiteral(" ;IDNUM:") + v.admNum;
}

} // namespace

QStringList saveResultArguments(
    const ResultValues &v, const QString &actingUser, const QString &verifier, const QDateTime &serverNow)
{
    QStringList a;
    // The procedure reads its values by position, so inserting or dropping one shifts those that
    // follow. The doctor's code is sent twice, as the 8th and the 20th value.
    a << v.gType << v.hospNum << v.admNum << v.requestNum << v.examCode << v.transDate
      << dateTimeText(v.resultDate) << v.doctorId << v.radiologistId << Vb::ToBackQuote(v.rtf) << v.roomNo
      << actingUser;
    // The loop counts argument numbers from one, not list indexes: actingUser is the 12th value,
    // five empty ones follow as 13 to 17, and the file number becomes the 18th.
    for (int i = 13; i <= 17; ++i)
        a << QString();
    a << v.fileNo << v.controlNo << v.doctorId << v.examName << v.residentId << QStringLiteral("Remarks")
      << dateTimeText(v.examDate) << verifier << dateTimeText(serverNow) << v.coRadiologistId3.trimmed()
      << v.coRadiologistId4.trimmed() << v.resultCode << QStringLiteral("Equipment")
      << QStringLiteral("0|0|0|0|0|0|0") << v.radTechId << Vb::ToBackQuote(v.plainText);
    return a;
}

QStringList saveRetrieveArguments(
    const ResultValues &v, const QString &actingUser, const QString &verifier, const QDate &serverDate)
{
    const QString rtf = Vb::ToBackQuote(v.rtf);
    // The rich text goes out twice, as the 5th and the 18th value. The result date is sent without
    // its time, the examination date with it.
    return { v.gType, v.requestNum, v.radiologistId.trimmed(), v.doctorId.trimmed(), rtf,
        QStringLiteral("Remarks"), v.residentId.trimmed(), dateText(v.resultDate.date()),
        dateTimeText(v.examDate), actingUser, verifier, dateText(serverDate), v.coRadiologistId3.trimmed(),
        v.coRadiologistId4.trimmed(), v.preInterpretRtf, v.resultCode, v.radTechId, rtf };
}

QStringList saveVersionArguments(const ResultValues &v, const QString &archivedText, const EditReason &reason,
    const QString &actingUser, const QString &verifier, const QDate &serverDate)
{
    // The text archived is the one passed in, not v.rtf, while the staff codes and dates come from
    // the window's values. Two empty values hold positions 14 and 15, so that the reason's
    // category stays the 16th.
    return { v.gType, v.requestNum, v.radiologistId.trimmed(), v.doctorId.trimmed(),
        Vb::ToBackQuote(archivedText), Vb::ToBackQuote(reason.remark), v.residentId.trimmed(),
        dateText(v.resultDate.date()), dateTimeText(v.examDate), actingUser, verifier, dateText(serverDate),
        v.resultCode, QString(), QString(), reason.category, Vb::ToBackQuote(reason.otherCategory) };
}

QStringList procedureDateArguments(const ResultValues &v)
{
    // Both dates keep their time here, unlike the result date in saveRetrieveArguments.
    return { v.requestNum, v.gType, v.hospNum, dateTimeText(v.resultDate), dateTimeText(v.examDate) };
}

QString draftAuditText(const ResultValues &v)
{
    return QStringLiteral("Click Save as Draft for patient") + hospitalLine(v);
}

QString editedAuditText(const ResultValues &v)
{
    return QStringLiteral("SAVE EDITED RESULT; HOSPNUM:") + hospitalLine(v);
}

QString printedAuditText(const ResultValues &v)
{
    return QStringLiteral("SAVE/PRINT EDITED RESULT; HOSPNUM:") + hospitalLine(v);
}

QString openRemark(const ResultValues &v)
{
    return QStringLiteral("Open Retrieve and Inquiry Result: ") + v.requestNum + QStringLiteral("; ");
}

QString exitRemark(const ResultValues &v)
{
    return QStringLiteral("Exit Retrieve and Inquiry Result: ") + v.requestNum + QStringLiteral("; ");
}

QString draftRemark(const ResultValues &v)
{
    return QStringLiteral("Click Save as Draft for patient ") + v.hospNum.trimmed()
        + QStringLiteral(" and Trans#: ") + v.requestNum + QStringLiteral("; ");
}

QString verifyRemark(const ResultValues &v)
{
    return QStringLiteral("Click Save and Verify Retrieve and Inquiry Result: ") + v.hospNum.trimmed()
        + QStringLiteral(" and Trans#: ") + v.requestNum + QStringLiteral("; ");
}

QString printVerifyRemark(const ResultValues &v)
{
    return QStringLiteral("Click Print and Verify Exam Result of ") + v.hospNum.trimmed()
        + QStringLiteral(" and Trans#: ") + v.requestNum + QStringLiteral("; ");
}

// The stored result decides the message: a verified one takes the wording of overVerified, which
// depends on what was attempted, and a draft gets the general text. The stored copy travels along
// so that the catcher can show it or accept it as the newly loaded one.
SavedElsewhere::SavedElsewhere(const StoredResult &stored, bool verifying)
    : DbError(stored.verified()
            ? overVerified(verifying).message
            : QStringLiteral("The result has been saved as a draft at another workstation since this window "
                             "loaded it. Nothing was saved."))
    , m_stored(stored)
{
}

std::optional<StoredResult> ResultSaver::stored(const QString &requestNum, const QString &revenueId) const
{
    // A null edit count is read as 0, so it compares equal to a loaded count of 0. A request
    // number that is not numeric throws before the query runs.
    const Rows rows = m_c.query(
        QStringLiteral(
            "SELECT COALESCE(EditCount, 0) AS Count, VerifyByID, VerifyDate, SavedDate, Interpretation "
            "FROM RADIOLOGY.tbRadiologyResults WHERE RequestNum = ? AND RevenueID = ?"),
        { requestKey(requestNum), revenueId });
    // No row is reported as nothing, which is different from a row whose text is empty; save()
    // relies on that difference when it compares with the loaded result.
    if (rows.isEmpty())
        return std::nullopt;
    StoredResult s;
    s.text = rows.text(0, u"Interpretation");
    s.verifier = rows.text(0, u"VerifyByID");
    s.verifyDate = rows.text(0, u"VerifyDate");
    s.savedDate = rows.text(0, u"SavedDate");
    s.editCount = rows.value(0, u"Count").toInt();
    return s;
}

AfterSave ResultSaver::save(const ResultValues &v, const SaveRequest &r) const
{
    // A draft drops whatever verifier the request carries, so the procedures below receive an
    // empty code for it.
    const QString verifier = r.verifying ? r.verifier.trimmed() : QString();
    // A blank code would be stored as a result that StoredResult::verified() takes for a draft, so
    // it is refused before the transaction starts.
    if (r.verifying && verifier.isEmpty())
        throw DbError(QStringLiteral("A verification needs the verifier's employee code."));
    AfterSave after;
    m_c.serialised([&] {
        const qlonglong request = requestKey(v.requestNum);
        // Only a verification writes the section's own columns here.
        const QString sectionTable = r.verifying ? sectionResultTable(m_c, v.revenueId) : QString();
        // The time comes from the server, so workstation clocks play no part, and one reading
        // serves every argument list of this save.
        const QDateTime now = m_c.serverNow();
        // Decided here, in the save's own transaction, so that no save at another workstation can
        // come in between the look and the write.
        const std::optional<StoredResult> before = stored(v.requestNum, v.revenueId);
        // A row is refused when the window knew of none or when one stored field differs, such as
        // an edit count of 2 loaded and 3 found. A verified row is also refused when the request's
        // state is not Verified, even if the two are equal. With no row the test passes, and the
        // edit branch below deals with that case.
        if (before && (before != r.loaded || (before->verified() && r.state != ResultState::Verified)))
            throw SavedElsewhere(*before, r.verifying);

        const QString fileNo = v.fileNo.trimmed();
        if (saveKindFor(r.state) == SaveKind::NewResult) {
            // An empty file number is not recorded on a first save. The section given in the
            // request takes precedence over the department.
            if (r.fileNumbersEnabled && !fileNo.isEmpty())
                m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_FileNumUpdate"),
                    { r.fileNumberSection.isEmpty() ? v.revenueId : r.fileNumberSection, fileNo,
                        v.hospNum.trimmed(), v.lastName.trimmed(), v.firstName.trimmed(),
                        v.middleName.trimmed() });
            m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveResult"),
                saveResultArguments(v, r.actingUser, verifier, now));
        } else {
            // An edit needs a row to work on. This check also guarantees that the later uses of
            // before in this branch have a value to read.
            if (!before)
                throw DbError(QStringLiteral("Request %1 has no result to save again.").arg(request));
            if (r.verifying) {
                // Counted in both tables, so that the count read back is the one written.
                const int count = before->editCount + 1;
                // The new count is worked out once from the stored row and written as a value, so
                // both tables end up equal: a stored 2 becomes 3 in each. afterSave must keep
                // adding the same 1.
                m_c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadiologyResults SET EditCount = ? "
                                           "WHERE RequestNum = ? AND RevenueID = ?"),
                    { count, request, v.revenueId });
                m_c.execute(
                    QStringLiteral("UPDATE %1 SET EditCount = ? WHERE RequestNum = ?").arg(sectionTable),
                    { count, request });
            }
            // The version is archived before the save replaces the verification it keeps.
            if (r.verifying)
                m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveVersion"),
                    saveVersionArguments(v, before->text, r.reason, r.actingUser, verifier, now.date()));
            // Drafts and verifications both end here; for a draft the verifier argument is empty.
            m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveRetrieve"),
                saveRetrieveArguments(v, r.actingUser, verifier, now.date()));
        }
        // A first save has handled its file number above. On an edit the trimmed values are
        // compared, so emptying a loaded "120" counts as a change and sends the empty number.
        if (saveKindFor(r.state) == SaveKind::ResultEdit && r.fileNumbersEnabled
            && fileNo != r.loadedFileNo.trimmed())
            m_c.callProc(QStringLiteral("Radiology..spRadio_UpdateFileNumber"),
                { v.hospNum.trimmed(), fileNo, v.gType, v.requestNum.trimmed() });
        // This runs for first saves and edits alike, but just when verifying, since sectionTable
        // is empty for a draft.
        if (r.verifying)
            m_c.execute(QStringLiteral("UPDATE %1 SET Verifier1 = '', Verifier2 = '' WHERE RequestNum = ?")
                            .arg(sectionTable),
                { request });
        if (saveKindFor(r.state) == SaveKind::NewResult)
            m_c.callProc(
                QStringLiteral("Radiology..sp_saveDateandtimeofProcedure"), procedureDateArguments(v));
        // An audit row that cannot be written throws out of the body and takes the save with it,
        // whereas the remarks below catch their own DbError and let the save go on.
        for (const QString &text : r.auditTexts)
            m_c.callProc(
                QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"), { r.actingUser, v.sectionForm, text });
        for (const QString &remark : r.remarks) {
            try {
                m_c.callProc(QStringLiteral("Radiology..sp_Radio_UpdateLogRemarks"),
                    { r.remarkUser, remark, r.remarkRow });
            } catch (const DbError &) {
                // The statement undid only itself; a lost race still reaches the commit.
            }
        }
        // Worked out from the count read in this transaction, not from the window's, so the caller
        // gets the count just written; without a row it starts from 0.
        after = afterSave(r.state, before ? before->editCount : 0, r.verifying);
    });
    return after;
}

} // namespace ResultEntry
