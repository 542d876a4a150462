#pragma once

#include "Rows.h"

#include <QDateTime>
#include <QString>
#include <optional>

class SqlConnection;

// The verified versions of a request's result: every edit of a verified result keeps the text
// it replaced as a numbered version in the section's history table.
namespace ResultVersions {

// The history table of the section word (XRAY, ULTRA, CTSCAN, MRI, MAMMO, OBULTRA, NUCLEAR; any
// other word: the shared table), with its database.
QString historyTable(const QString &sectionForm);

// A date and time as the server writes it in its style 100: "Dec  3 2026 10:05AM" (day and
// hour padded with a blank to two places).
QString serverStyle100(const QDateTime &value);

// The versions list: columns Version, Verify Date, Verified By; a version without number is "0".
Rows list(const SqlConnection &c, const QString &sectionForm, const QString &requestNum);

// One version as the version panel shows it.
struct Version
{
    QString version;
    QString verifyDate; // style 100
    QString interpretation; // rich text, apostrophes restored
    QString remarks;
    QString resident; // the display name of the version's radiologist (RadCode)
    QString consultant; // of RadCode2
    QString reason;
    QString reasonCategory;
};

// Nothing when the request has no version of that number.
std::optional<Version> open(
    const SqlConnection &c, const QString &sectionForm, const QString &requestNum, const QString &version);

} // namespace ResultVersions
