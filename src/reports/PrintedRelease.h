#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class ReportDocument;
class SqlConnection;
namespace PagesOwed {
struct LogIn;
}

// The release a printed page of a verified result carries: what the result held when its page was
// made, and the mark written once the page has printed, only while the result still holds that.
namespace PrintedRelease {

// The result's verification (who and when) and its text, as stored when the page was made.
struct Carried
{
    QString verifier;
    QString verifiedAt;
    QByteArray textHash;
    bool released = false; // released already, by an earlier print or mail; no part of what is carried
    bool operator==(const Carried &other) const
    {
        return verifier == other.verifier && verifiedAt == other.verifiedAt && textHash == other.textHash;
    }
};

// The result a page releases, with what the page carries.
struct Release
{
    QString requestNum;
    QString hospNum;
    QString resultTable;
    QString userId;
    QString form;
    QString idNum;
    Carried carried;
};

// Prints the page of a verified result outside every unit of work and releases the result with it:
// what the page carries is read at the press, and the mark follows the page (markPrinted). A draft
// prints without a release; a result whose verification cannot be read prints unreleased, as told.
void print(const ReportDocument &page, Release release);

// What the result holds now, read on that connection; none when it is not verified. Throws DbError,
// also for a table that is no section's result table.
std::optional<Carried> read(
    const SqlConnection &c, const QString &requestNum, const QString &hospNum, const QString &resultTable);

// Once the page has printed, outside every unit of work: writes the release mark and its audit row
// in one short unit of their own, on the connection of the log-in that printed it, if the result
// still holds what the page carries; else, and when the write fails, tells its user why the result
// is not released.
void markPrinted(const Release &release, const PagesOwed::LogIn &by);

} // namespace PrintedRelease
