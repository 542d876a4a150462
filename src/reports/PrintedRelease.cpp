/*
 * Prints a verified result and marks it released only once its page has printed. print() reads
 * what the stored result carries and puts it into the Release that the follow-up keeps; when the
 * page is out, markPrinted() reads the result again on the connection it is given and marks it
 * only if it still matches. Each way in which the mark fails is told to the user, while a
 * successful mark is silent.
 */
#include "PrintedRelease.h"

#include "ActivityLog.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "FreeMoment.h"
#include "Globals.h"
#include "PagesOwed.h"
#include "RadError.h"
#include "ReportPrinter.h"
#include "ReportRelease.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QCryptographicHash>

namespace PrintedRelease {
namespace {

// These pieces are joined into longer messages, and the capitals, colons and spaces at their ends
// are part of that. A change to one has to be checked in each message that uses it.
const QString StoredAsSaved
    = QStringLiteral("The result stays stored as it was saved (a verification included)");
const QString OnlyTheMarkIsMissing = QStringLiteral(": only its release mark is missing. ");
const QString LogInAndPrintAgain = QStringLiteral(
    "Log Off and log in again, then open the result and print it from there: that print marks it released.");
const QString PrintAgain = QStringLiteral("open the result and print it again");

} // namespace

// Takes the release by value, since it is completed here and then copied into the follow-up, which
// may run after the caller is gone.
void print(const ReportDocument &page, Release release)
{
    // Stays empty when the result is not verified or the read failed with a database error. The
    // page then prints without a follow-up that marks anything.
    std::optional<Carried> carried;
    try {
        carried = read(CurrentConnection(), release.requestNum, release.hospNum, release.resultTable);
    } catch (const ConnectionLost &) {
        Ui::MsgBox(QStringLiteral("The connection to the database was lost before this result was printed. ")
                + StoredAsSaved + QStringLiteral(": only its print and its release mark are missing. ")
                + LogInAndPrintAgain,
            Ui::Critical, Ui::appTitle());
        // Unlike the error below, a lost connection stops the print as well.
        return;
    } catch (const RadError &e) {
        // Nothing of the release is stored; the page prints all the same.
        Ui::MsgBox(StoredProcs::NotReleasedText(e), Ui::Information, Ui::appTitle());
    }
    ReportPrinter::Follow follow;
    follow.of = ReportPrinter::ofRequest(release.requestNum, release.hospNum);
    if (carried) {
        // Must come before the lambda, which copies the release as it is at that moment;
        // markPrinted() would otherwise compare with an empty state.
        release.carried = *carried;
        // The mark needs the release alone: the window may be closed by then.
        follow.printed = [release](const PagesOwed::LogIn &by) { markPrinted(release, by); };
        follow.again = PrintAgain;
        // A result released before is marked again after this print, but the words shown for an
        // unprinted page must not say that its release is lost.
        if (carried->released) {
            follow.unprinted = QStringLiteral(" The result stays released, as it was before this print.");
        } else {
            follow.unprinted = QStringLiteral(" The result is not released.");
            follow.marked = QStringLiteral("its release");
            follow.held = QStringLiteral(" The result is marked released once the page has printed.");
        }
    }
    ReportPrinter::Tell(ReportPrinter::HandOver(page, 1, follow));
}

// Gives what the stored result carries now, or nothing when it is not verified. It is used before
// the print and again before the mark, so both sides of the comparison are made in the same way.
std::optional<Carried> read(
    const SqlConnection &c, const QString &requestNum, const QString &hospNum, const QString &resultTable)
{
    if (!StoredProcs::IsResultVerifiedIn(c, requestNum, hospNum, resultTable))
        return std::nullopt;
    // A request number that is no number is bound as NULL, which equals nothing in SQL: no row is
    // found and the result counts as not verified.
    bool isNumber = false;
    const qlonglong number = requestNum.trimmed().toLongLong(&isNumber);
    // The section's row holds the text; the department's row of the results, when the verification
    // was entered there, its time.
    const Rows rows = c.query(
        QStringLiteral(
            "SELECT s.VerifyByID, s.Interpretation, s.isReleased, r.VerifyDate FROM RADIOLOGY.%1 s LEFT JOIN "
            "RADIOLOGY.tbRadiologyResults r ON r.RequestNum = s.RequestNum AND r.RevenueID = "
            "s.RevenueID WHERE s.RequestNum = ? AND s.HospNum = ?")
            .arg(ModFunc::CheckedTableName(resultTable)),
        { isNumber ? QVariant(number) : QVariant(), hospNum.trimmed() });
    // The row itself must name a verifier too, whatever the check above said.
    if (rows.isEmpty() || rows.text(0, u"VerifyByID").trimmed().isEmpty())
        return std::nullopt;
    // Both 1 and 2 count as released; other values, an empty one included, do not.
    const QString released = rows.text(0, u"isReleased").trimmed();
    // The hash stands for the text, so a changed interpretation shows without the text being
    // carried along. The date is empty when the department has no row for the result.
    return Carried { rows.text(0, u"VerifyByID").trimmed(), rows.text(0, u"VerifyDate"),
        QCryptographicHash::hash(rows.text(0, u"Interpretation").toUtf8(), QCryptographicHash::Sha256),
        released == QLatin1String("1") || released == QLatin1String("2") };
}

// Runs after the page has printed, perhaps after the log-in ended, so it speaks through `by` and
// uses its connection instead of the current one.
void markPrinted(const Release &r, const PagesOwed::LogIn &by)
{
    enum { Marked, Unverified, Changed } outcome = Marked;
    const SqlConnection &c = by.connection;
    try {
        // The second read, the mark and the log entry share one unit, so the mark rests on what
        // was read just before it.
        PagesOwed::markInShortUnit(c, [&] {
            const std::optional<Carried> now = read(c, r.requestNum, r.hospNum, r.resultTable);
            // If the interpretation was rewritten while the page printed, its hash differs from
            // the one carried and the outcome is Changed; a verification taken back gives
            // Unverified. Neither writes anything.
            outcome = !now ? Unverified : *now != r.carried ? Changed : Marked;
            if (outcome != Marked)
                return;
            StoredProcs::MarkReleased(c, r.requestNum, r.hospNum, r.resultTable);
            ActivityLog::LogUserUpdate(c, r.userId, r.form,
                QStringLiteral("RELEASED VERIFIED RESULT{") + r.requestNum + QStringLiteral("}; HOSPNUM:")
                    + r.hospNum + QStringLiteral(" ;IDNUM:") + r.idNum);
        });
    } catch (const ConnectionLost &) {
        // Read after the log-in ended, the words speak of no log-in to leave.
        if (by.atWork)
            by.tell(
                QStringLiteral("The page was printed, but the connection to the database was lost before the "
                               "result was marked released. ")
                    + StoredAsSaved + OnlyTheMarkIsMissing + LogInAndPrintAgain,
                Ui::Critical);
        else
            by.tell(QStringLiteral(
                        "The page of the result of request %1 (hospital number %2) was printed after your "
                        "log-in had ended, but the connection to the database was lost before the result "
                        "was known to be marked released. ")
                        .arg(r.requestNum.trimmed(), r.hospNum.trimmed())
                    + StoredAsSaved + QStringLiteral(", and its release is not marked: ") + PrintAgain
                    + QLatin1Char('.'),
                Ui::Critical);
        // Has to leave here: the outcome may still be at its starting value, Marked, which says
        // nothing about whether the mark was stored.
        return;
    } catch (const RadError &e) {
        by.tell(QStringLiteral("The page was printed, but the result could not be marked released. ")
                + StoredAsSaved + OnlyTheMarkIsMissing
                + QStringLiteral("To mark it, print the result again once the database answers: that print "
                                 "marks it released.\n\nWhat stopped the mark: ")
                + PagesOwed::whatStoppedTheMark(e),
            Ui::Exclamation);
        return;
    }
    // Opens both messages below, naming the request and hospital number because the user may be at
    // other work by now.
    const QString page
        = QStringLiteral("The page of the result of request %1 (hospital number %2) was printed, ")
              .arg(r.requestNum.trimmed(), r.hospNum.trimmed());
    if (outcome == Unverified)
        by.tell(page
                + QStringLiteral("but its verification was cancelled on another workstation while the page "
                                 "printed: the page is no verified result, and the result is not released."),
            Ui::Exclamation);
    else if (outcome == Changed)
        by.tell(page
                + QStringLiteral(
                    "but the result was verified again on another workstation while the page "
                    "printed: the page does not carry what the result now holds, and the result is "
                    "not released. Print the result again to release it."),
            Ui::Exclamation);
}

} // namespace PrintedRelease
