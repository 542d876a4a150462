/*
 * Lists, creates and changes result form formats, and links them to exams. The two format saves
 * and giveExam each run their write and then the audit helper inside one serialised block. Lookups
 * go straight to a query or procedure without one. Descriptions pass through Vb::ToBackQuote on
 * both ways of saving them, so a new path that stores one should do the same.
 */
#include "FormFormats.h"

#include "SqlConnection.h"
#include "Vb.h"

namespace FormFormats {
namespace {
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

void audit(const SqlConnection &c, const QString &actor, const QString &sectionWord, const QString &activity)
{
    c.callProc(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"), { actor, sectionWord, activity });
}
} // namespace

Rows list(const SqlConnection &c, const QString &revenueId, const QString &text, bool all)
{
    QStringList args { revenueId, text };
    // The third argument is sent only when inactive formats are wanted; otherwise the procedure
    // runs with two and falls back on its own default.
    if (all)
        args.append(QStringLiteral("0"));
    return c.callProc(QStringLiteral("RADIOLOGY..spRadio_SearchFormFormats"), args);
}

bool exists(const SqlConnection &c, const QString &code)
{
    // The code is looked up without a department, so one taken elsewhere also counts as existing.
    return !c.query(QStringLiteral("SELECT FormType FROM RADIOLOGY.tbRadioFormFormats WHERE FormType = ?"),
                 { code })
                .isEmpty();
}

void create(const SqlConnection &c, const Format &format, bool active, const QString &revenueId,
    const QString &actor, const QString &sectionWord)
{
    c.serialised([&] {
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_BuildExamFormat"),
            { format.code, Vb::ToBackQuote(format.description), revenueId, flag(active) });
        audit(c, actor, sectionWord, QStringLiteral("SAVE FORM FORMAT ") + format.code.trimmed());
    });
}

void update(const SqlConnection &c, const Format &format, bool active, const QString &revenueId,
    const QString &actor, const QString &sectionWord)
{
    c.serialised([&] {
        // Code and department together select the row, so a format of another department is not
        // touched. The code itself is only a key here and cannot be changed by this call.
        c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioFormFormats SET FormDescription = ?, Active = ? "
                                 "WHERE FormType = ? AND DepartmentID = ?"),
            { Vb::ToBackQuote(format.description.trimmed()), flag(active), format.code.trimmed(),
                revenueId });
        audit(c, actor, sectionWord, QStringLiteral("UPDATE FORM FORMAT ") + format.code.trimmed());
    });
}

std::optional<Format> ofExam(const SqlConnection &c, const QString &examCode, const QString &revenueId)
{
    const Rows rows = c.callProc(QStringLiteral("RADIOLOGY..SpUltra_FormType"), { examCode, revenueId });
    if (rows.isEmpty())
        return std::nullopt;
    return Format { rows.first(u"FORMTYPE"), rows.first(u"FormDescription") };
}

bool giveExam(const SqlConnection &c, const QString &revenueId, const QString &examCode,
    const QString &formatCode, const QString &actor, const QString &sectionWord)
{
    bool given = false;
    c.serialised([&] {
        const Rows done = c.callProc(
            QStringLiteral("RADIOLOGY..spRadio_SaveExamFormFormats"), { revenueId, examCode, formatCode });
        // The procedure reports its outcome in the Updated column. Text that is not a number
        // converts to 0 and so counts as not given, which also skips the audit row.
        given = done.first(u"Updated").toInt() > 0;
        if (given)
            audit(c, actor, sectionWord, QStringLiteral("SAVE EXAM FORM FORMAT ") + examCode.trimmed());
    });
    return given;
}

} // namespace FormFormats
