#pragma once

#include "Rows.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class SqlConnection;

// Helpers the procedures of several databases share.
namespace HospitalDb::Procs {

// The one-row, one-column answer of a function or of a single-value read.
Rows oneValue(const QString &column, const QVariant &value);

// Whole years from the birth date (ISO text) to `today`; empty when the birth date is no date.
QString ageInYears(const QString &birthDate, const QDate &today);

// "Reyes, Ana M." — last name, first name and the middle initial.
QString displayName(const QString &last, const QString &first, const QString &middle);
// The same of the first row's LastName, FirstName and MiddleName; null when there is no row.
QVariant displayName(const Rows &rows);
// The display name of a doctor code (`fn_GetDoctorsName`): wherever a doctor is named by code, so
// that a name reads the same however it was looked up; null for an unknown code.
QVariant doctorsName(const SqlConnection &c, const QString &doctorId);
// "LAST, FIRST MIDDLE" of a row, without the blanks at either end.
QString fullName(const Rows &found, int row);

// Columns (`select`, a fixed list) of the patient account of the registration `idNum`.
Rows accountColumn(const SqlConnection &c, const QString &select, const QString &idNum);

// The patient's "LAST, FIRST" upper-cased, as the name searches compare it; an index of
// PATIENT_DATA.tbMaster holds this very expression, so a query must write it the same way.
inline const QString UpperPatientName
    = QStringLiteral("UPPER(COALESCE(LastName, '') || ', ' || COALESCE(FirstName, ''))");

// The range of upper-cased text that every text matching a LIKE pattern's start must fall in:
// [from, to). It is made from the plain ASCII characters the pattern begins with (before a
// wildcard, a backslash or any other character), upper-cased the way both engines' UPPER does;
// empty when there are none, and the search cannot be narrowed by an index.
struct PrefixRange
{
    QString from;
    QString to;
    bool isEmpty() const { return from.isEmpty(); }
};
PrefixRange upperPrefixRange(const QString &pattern);

// The batch of a pick list that lists everything for an empty search: the argument at `sizeAt`
// is the number of rows (`defaultSize` when empty), the one at `offsetAt` how many rows of the
// full list come before the batch (0 when empty). Throws DbError for any other text.
struct Batch
{
    int size;
    int offset;
};
Batch batchArguments(const QStringList &args, int sizeAt, int offsetAt, int defaultSize);
// The batch asked for in the arguments from `at` on (rows, rows before); none when neither is
// given, for the callers that take every row.
std::optional<Batch> optionalBatch(const QStringList &args, int at);

// Whether `password` opens `storedHash`. An empty `storedHash` (no such account) is checked
// against a decoy hash of the same cost, so that a refusal takes as long whatever its reason.
bool checkPassword(const QString &storedHash, const QString &password);
// Tests watch the checks (which hash each one is given) through this; empty restores the real one.
using PasswordCheck = std::function<bool(const QString &storedHash, const QString &password)>;
void setPasswordCheck(PasswordCheck check);

// The section's file-number column of the patient master ("XM" files under the X-ray number);
// empty for a department without files.
QString fileNumberColumn(const QString &revenueId);

// The server's clock as the ISO text the tables keep.
QString serverNowText(const SqlConnection &c);
// Month/day/year text as an ISO date; empty when it is no date.
QString isoDate(const QString &text);

// The quantity or amount a procedure writes, from the text it was given: blank text is `blank`
// where the procedure takes blank as a value; anything that is no finite number (no number at all,
// NaN, an infinity, a number beyond a double's range) is refused with the server's conversion
// error before anything is written.
double storedNumber(const QString &text, std::optional<double> blank = std::nullopt);

// A section's own tables (requests, results, result history) as `RADIOLOGY.<name>`, each name
// checked to be a plain identifier before it goes into SQL text.
struct SectionTables
{
    QString revenueId;
    QString requestTable;
    QString resultTable;
    QString historyTable;
};
QString checkedSectionTable(const QString &name);
// The plain name of the section's own request table that a department's exam requests go to:
// the departments row of the code, or, for a department a site runs under a code of its own, the
// row of the group the request was saved under. Empty when neither names a plain identifier.
QString sectionRequestTableOf(const SqlConnection &c, const QString &departmentId, const QString &gtype);

// Statements a charge save runs through other procedures, prepared with its own ahead of the first
// save: the look for a charge-slip number already used, and the audit row of a user's change (which
// other procedures write too).
extern const QString UsedChargeSlip;
extern const QString UserUpdateLogInsert;

} // namespace HospitalDb::Procs
