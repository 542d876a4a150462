/*
 * Reads the kept versions of a result from the history table that the section word selects. Both
 * list and open first turn the request number into an integer, and run no query when that fails.
 * The section word reaches the SQL only through the fixed names in historyTable, because a table
 * name cannot be a bound parameter; the numbers are bound. Dates go through style100 in both, so
 * the list and an opened version show them alike.
 */
#include "ResultVersions.h"

#include "SqlConnection.h"
#include "Vb.h"

#include <QLocale>

namespace ResultVersions {

namespace {

// Surrounding blanks are allowed: " 42 " gives 42, while "" and "4a" give nothing.
std::optional<qlonglong> number(const QString &text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

QString style100(const QVariant &stored)
{
    // No date gives empty text, and text that does not parse is shown as it was stored rather than
    // lost.
    if (stored.isNull() || stored.toString().isEmpty())
        return {};
    const QDateTime when = Vb::ParseIso(stored.toString());
    return when.isValid() ? serverStyle100(when) : stored.toString();
}

QString name(const SqlConnection &c, const char *function, const QString &code)
{
    // A blank code gives a blank name without a call to the server.
    if (code.trimmed().isEmpty())
        return {};
    return c.callFunction(QLatin1String(function), { code }).toString();
}

} // namespace

QString historyTable(const QString &sectionForm)
{
    static const QHash<QString, QString> tables {
        { QStringLiteral("XRAY"), QStringLiteral("tbXrResultHistory") },
        { QStringLiteral("ULTRA"), QStringLiteral("tbUltraResultHistory") },
        { QStringLiteral("CTSCAN"), QStringLiteral("tbCTResultHistory") },
        { QStringLiteral("MRI"), QStringLiteral("tbMRIResultHistory") },
        { QStringLiteral("MAMMO"), QStringLiteral("tbMAMMOResultHistory") },
        { QStringLiteral("OBULTRA"), QStringLiteral("tbOBResultHistory") },
        { QStringLiteral("NUCLEAR"), QStringLiteral("tbNucResultHistory") },
    };
    // Trimmed and upper-cased first, so " xray " still finds RADIOLOGY.tbXrResultHistory.
    return QStringLiteral("RADIOLOGY.")
        + tables.value(sectionForm.trimmed().toUpper(), QStringLiteral("tbRadioResultHistory"));
}

QString serverStyle100(const QDateTime &value)
{
    // The C locale keeps the month's name English whatever the user's settings.
    const QLocale c = QLocale::c();
    // Twelve-hour clock: 00:05 gives hour 0, written 12:05AM; 13:05 gives hour 1, written "
    // 1:05PM".
    int hour = value.time().hour() % 12;
    if (hour == 0)
        hour = 12;
    return c.toString(value.date(), QStringLiteral("MMM")) + QLatin1Char(' ')
        + QString::number(value.date().day()).rightJustified(2, QLatin1Char(' ')) + QLatin1Char(' ')
        + QString::number(value.date().year()) + QLatin1Char(' ')
        + QString::number(hour).rightJustified(2, QLatin1Char(' ')) + QLatin1Char(':')
        + QString::number(value.time().minute()).rightJustified(2, QLatin1Char('0'))
        + (value.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

Rows list(const SqlConnection &c, const QString &sectionForm, const QString &requestNum)
{
    // The headings are set before the number is checked, so a request number that is not numeric
    // still returns the three columns, with no rows.
    Rows listed({ QStringLiteral("Version"), QStringLiteral("Verify Date"), QStringLiteral("Verified By") });
    const std::optional<qlonglong> request = number(requestNum);
    if (!request)
        return listed;
    const Rows rows
        = c.query(QStringLiteral("SELECT DISTINCT COALESCE(CAST(Version AS TEXT), '0') AS Version, "
                                 "VerifyDate, VerifybyID FROM %1 WHERE RequestNum = ?")
                      .arg(historyTable(sectionForm)),
            { *request });
    // Each row that has a verifier code costs one more call to the server for the name.
    for (int i = 0; i < rows.count(); ++i)
        listed.append({ rows.text(i, u"Version"), style100(rows.value(i, u"VerifyDate")),
            name(c, "Radiology.dbo.fn_GetEmployeeName", rows.text(i, u"VerifybyID")) });
    return listed;
}

std::optional<Version> open(
    const SqlConnection &c, const QString &sectionForm, const QString &requestNum, const QString &version)
{
    const std::optional<qlonglong> request = number(requestNum);
    const std::optional<qlonglong> wanted = number(version);
    // Both numbers are needed to pick a version, so either one failing counts as no such version.
    if (!request || !wanted)
        return std::nullopt;
    const Rows rows
        = c.query(QStringLiteral("SELECT Version, VerifyDate, Interpretation, Remarks, RadCode, RadCode2, "
                                 "Reason, ReasonCategory FROM %1 WHERE RequestNum = ? AND Version = ? "
                                 "LIMIT 1")
                      .arg(historyTable(sectionForm)),
            { *request, *wanted });
    if (rows.isEmpty())
        return std::nullopt;
    Version v;
    v.version = rows.text(0, u"Version");
    v.verifyDate = style100(rows.value(0, u"VerifyDate"));
    // Only the interpretation has its quotes converted back; remarks and reason are passed on as
    // stored.
    v.interpretation = Vb::FromBackQuote(rows.text(0, u"Interpretation"));
    v.remarks = rows.text(0, u"Remarks");
    v.resident = name(c, "Radiology.dbo.fn_GetDoctorsName", rows.text(0, u"RadCode"));
    v.consultant = name(c, "Radiology.dbo.fn_GetDoctorsName", rows.text(0, u"RadCode2"));
    v.reason = rows.text(0, u"Reason");
    v.reasonCategory = rows.text(0, u"ReasonCategory");
    return v;
}

} // namespace ResultVersions
