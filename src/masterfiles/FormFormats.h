#pragma once

#include "Rows.h"

#include <QString>
#include <optional>

class SqlConnection;

// The department's result form formats and the format each exam carries. Every save writes
// its audit row in the same transaction.
namespace FormFormats {

struct Format
{
    QString code;
    QString description;
};

// The department's formats whose code starts with the text or whose name holds it; `all`
// lists the inactive ones too.
Rows list(const SqlConnection &c, const QString &revenueId, const QString &text, bool all);
// True when any department uses the code.
bool exists(const SqlConnection &c, const QString &code);
void create(const SqlConnection &c, const Format &format, bool active, const QString &revenueId,
    const QString &actor, const QString &sectionWord);
// Changes the department's format of that code.
void update(const SqlConnection &c, const Format &format, bool active, const QString &revenueId,
    const QString &actor, const QString &sectionWord);
// The format the exam carries; nothing when it has none.
std::optional<Format> ofExam(const SqlConnection &c, const QString &examCode, const QString &revenueId);
// Gives the exam the format; false, writing nothing, when the department has no such exam.
bool giveExam(const SqlConnection &c, const QString &revenueId, const QString &examCode,
    const QString &formatCode, const QString &actor, const QString &sectionWord);

} // namespace FormFormats
