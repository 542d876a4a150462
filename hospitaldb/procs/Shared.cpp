/*
 * Small helpers that procedures use to shape results, read text arguments and look up shared data.
 * Those that read arguments refuse bad text with DbError or answer with an empty value, and
 * callers have to know which. The helpers that query bind their values, while table and column
 * names go into the SQL text. The password check that setPasswordCheck replaces is the one piece
 * of state that changes between calls.
 */
#include "Shared.h"

#include "Passwords.h"
#include "Procedures.h"
#include "RadError.h"

#include "SqlConnection.h"
#include "Vb.h"

#include <QHash>

namespace HospitalDb::Procs {

// A null value still makes a row, so the caller gets one row holding null and not an empty result.
Rows oneValue(const QString &column, const QVariant &value)
{
    Rows rows({ column });
    rows.append({ value });
    return rows;
}

namespace {

// The number written by `count` digits at `at`; -1 when any of them is no digit.
int digits(QStringView text, qsizetype at, qsizetype count)
{
    // The caller must make sure that `at` + `count` lies within the text. Only ASCII digits count:
    // "04" gives 4, "4x" gives -1.
    int n = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t ch = text.at(i).unicode();
        if (ch < u'0' || ch > u'9')
            return -1;
        n = n * 10 + (ch - u'0');
    }
    return n;
}

// The date of an ISO text as the tables keep it ("yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss"). Read
// by hand: a list of hundreds of rows parsed through the general date parser costs tens of
// milliseconds. Any other shape goes to that parser, which decides as before.
QDate isoDay(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    const auto at = [t](qsizetype i, char16_t ch) { return t.at(i).unicode() == ch; };
    // The length is tested first, so the fixed positions read below exist.
    if ((t.size() == 10 || t.size() == 19) && at(4, u'-') && at(7, u'-')) {
        const int year = digits(t, 0, 4);
        const int month = digits(t, 5, 2);
        const int day = digits(t, 8, 2);
        // A bare date has no time to check; a 19-character text must pass the test below.
        bool timeValid = t.size() == 10;
        if (!timeValid && at(10, u' ') && at(13, u':') && at(16, u':')) {
            const int hour = digits(t, 11, 2);
            const int minute = digits(t, 14, 2);
            const int second = digits(t, 17, 2);
            timeValid = hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
        }
        // A day that does not exist, such as 2023-02-30, gives an invalid QDate here, which
        // ageInYears tests for.
        if (year >= 0 && month >= 0 && day >= 0 && timeValid)
            return QDate(year, month, day);
    }
    return Vb::ParseIso(text).date();
}

} // namespace

QString ageInYears(const QString &birthDate, const QDate &today)
{
    const QDate born = isoDay(birthDate);
    if (!born.isValid())
        return {};
    int years = today.year() - born.year();
    // The year difference is one too high until the birthday comes: born 2000-06-15, the age on
    // 2024-06-14 is 24 - 1 = 23, and a day later 24.
    if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day()))
        --years;
    return QString::number(years);
}

// Blank parts bring no punctuation: "Reyes" with middle name "Maria" but no first name gives
// "Reyes M.".
QString displayName(const QString &last, const QString &first, const QString &middle)
{
    QString name = last.trimmed();
    if (!first.trimmed().isEmpty())
        name += QStringLiteral(", ") + first.trimmed();
    if (!middle.trimmed().isEmpty())
        name += QLatin1Char(' ') + middle.trimmed().left(1) + QLatin1Char('.');
    return name;
}

QVariant displayName(const Rows &rows)
{
    if (rows.isEmpty())
        return {};
    return displayName(rows.text(0, u"LastName"), rows.text(0, u"FirstName"), rows.text(0, u"MiddleName"));
}

QVariant doctorsName(const SqlConnection &c, const QString &doctorId)
{
    return displayName(
        c.query(QStringLiteral(
                    "SELECT LastName, FirstName, MiddleName FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = ?"),
            { doctorId }));
}

// Uses the whole middle name, unlike displayName; trimming drops the blank left when there is
// none.
QString fullName(const Rows &found, int row)
{
    return (found.text(row, u"LastName") + QStringLiteral(", ") + found.text(row, u"FirstName")
        + QLatin1Char(' ') + found.text(row, u"MiddleName"))
        .trimmed();
}

// `select` becomes part of the statement's text, so it must never come from user input; only the
// registration is bound.
Rows accountColumn(const SqlConnection &c, const QString &select, const QString &idNum)
{
    return c.query(QStringLiteral("SELECT %1 FROM PATIENT_DATA.tbPatientAccount WHERE IDNum = ?").arg(select),
        { key(idNum) });
}

PrefixRange upperPrefixRange(const QString &pattern)
{
    QString from;
    for (const QChar ch : pattern) {
        const char16_t u = ch.unicode();
        // Stops at the first character whose upper case or meaning in LIKE could differ, so the
        // range is built only from what stands before it.
        if (u < 0x20 || u > 0x7E || u == u'%' || u == u'_' || u == u'\\')
            break;
        from += (u >= u'a' && u <= u'z') ? QChar(u - u'a' + u'A') : ch;
    }
    if (from.isEmpty())
        return {};
    QString to = from;
    // Raising the last character gives the open upper end: "ab%" becomes "AB" to "AC", and "z"
    // becomes "Z" to "[". The highest character let in is 0x7E, so this cannot overflow.
    to.back() = QChar(to.back().unicode() + 1);
    return { from, to };
}

Batch batchArguments(const QStringList &args, int sizeAt, int offsetAt, int defaultSize)
{
    // value() gives empty text for a missing argument, so a short list is read as if the argument
    // were blank.
    const QString size = args.value(sizeAt).trimmed();
    const QString offset = args.value(offsetAt).trimmed();
    Batch batch { defaultSize, 0 };
    bool ok = true;
    if (!size.isEmpty())
        batch.size = size.toInt(&ok);
    // Parsed only while `ok` holds, since toInt would otherwise overwrite a failed size with
    // success.
    if (ok && !offset.isEmpty())
        batch.offset = offset.toInt(&ok);
    if (!ok || batch.size <= 0 || batch.offset < 0)
        throw DbError(QStringLiteral("Invalid batch of rows: %1 from %2.").arg(size, offset));
    return batch;
}

std::optional<Batch> optionalBatch(const QStringList &args, int at)
{
    if (args.value(at).trimmed().isEmpty() && args.value(at + 1).trimmed().isEmpty())
        return std::nullopt;
    // The default size of 0 is refused by batchArguments, so an offset without a size, such as ""
    // and "20", throws.
    return batchArguments(args, at, at + 1, 0);
}

namespace {
// Shared by checkPassword and setPasswordCheck; it starts empty, which means Passwords::verify is
// used.
PasswordCheck &passwordCheck()
{
    static PasswordCheck check;
    return check;
}
} // namespace

bool checkPassword(const QString &storedHash, const QString &password)
{
    const QString decoy = Passwords::decoyHash();
    const QString hash = storedHash.isEmpty() ? decoy : storedHash;
    // The hash is checked before storedHash is tested for being empty. With the operands swapped,
    // an unknown account would skip the hashing and be refused sooner.
    if (passwordCheck())
        return passwordCheck()(hash, password) && !storedHash.isEmpty();
    return Passwords::verify(hash, password) && !storedHash.isEmpty();
}

void setPasswordCheck(PasswordCheck check)
{
    passwordCheck() = std::move(check);
}

QString serverNowText(const SqlConnection &c)
{
    return Vb::FormatIso(c.serverNow());
}

QString fileNumberColumn(const QString &revenueId)
{
    static const QHash<QString, QString> columns {
        { QStringLiteral("XR"), QStringLiteral("XRayNum") },
        { QStringLiteral("XM"), QStringLiteral("XRayNum") },
        { QStringLiteral("CT"), QStringLiteral("CTNum") },
        { QStringLiteral("US"), QStringLiteral("UltraNum") },
        { QStringLiteral("MR"), QStringLiteral("MRINum") },
        { QStringLiteral("MM"), QStringLiteral("MAMMONum") },
        { QStringLiteral("OB"), QStringLiteral("OBNum") },
        { QStringLiteral("NU"), QStringLiteral("NucNum") },
    };
    // Blanks and case do not matter: " xm" finds XRayNum, and an unknown code gives an empty
    // string.
    return columns.value(revenueId.trimmed().toUpper());
}

QString isoDate(const QString &text)
{
    // "04/27/2023" becomes "2023-04-27"; "13/01/2023" has no such month and gives empty text.
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("MM/dd/yyyy"));
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

double storedNumber(const QString &text, std::optional<double> blank)
{
    const QString t = text.trimmed();
    // Without `blank`, empty text goes on to ReadAmount like any other text.
    if (t.isEmpty() && blank)
        return *blank;
    const std::optional<double> value = Vb::ReadAmount(t);
    if (!value)
        throw DbError(QStringLiteral("Error converting data type varchar to numeric: '%1'.").arg(t.left(40)));
    return *value;
}

QString checkedSectionTable(const QString &name)
{
    // A table name cannot be a bind, so it is checked before it joins the SQL text.
    if (!SqlConnection::isPlainIdentifier(name))
        throw DbError(QStringLiteral("Invalid object name '%1'.").arg(name));
    return QStringLiteral("RADIOLOGY.") + name;
}

QString sectionRequestTableOf(const SqlConnection &c, const QString &departmentId, const QString &gtype)
{
    Rows rows = c.query(
        QStringLiteral("SELECT RequestTableName FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?"),
        { key(departmentId).trimmed() });
    // The group is tried only when the code has no row; a row whose table name is unusable gives
    // empty text without this second look. The ordering makes the choice among several rows of a
    // group repeatable.
    if (rows.isEmpty())
        rows = c.query(QStringLiteral("SELECT RequestTableName FROM RADIOLOGY.tbRadiologyRevenues "
                                      "WHERE Gtype = ? ORDER BY RevenueID LIMIT 1"),
            { key(gtype).trimmed() });
    const QString name = rows.isEmpty() ? QString() : rows.text(0, u"RequestTableName");
    return SqlConnection::isPlainIdentifier(name) ? name : QString();
}

} // namespace HospitalDb::Procs
