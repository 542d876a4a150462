/*
 * Reads, forms and stores file numbers through stored procedures, and keeps the texts shown about
 * them. A proposal comes from readCounter and nextNumber and reserves nothing; claimNext takes a
 * number and stores it for the patient in one call. Numbers that were typed or picked go through
 * store, or through storeAndAdvance when the counter has to move as well.
 */
#include "FileNumbers.h"

#include "ExamLookups.h"
#include "Globals.h"
#include "RadioSearch.h"
#include "SqlConnection.h"

namespace FileNumbers {

namespace {
// One procedure serves both uses: the department alone reads the counter, and a second argument of
// "1" advances it.
const QString CounterProc = QStringLiteral("Radiology..Sp_RadioFileNoSetup");
const QString UpdateProc = QStringLiteral("RADIOLOGY..spRadio_FileNumUpdate");
const QString ClaimProc = QStringLiteral("RADIOLOGY..spRadio_FileNumClaim");

// The order is fixed by position, and both the update and the claim procedure take these four
// values last.
QStringList holderArguments(const Holder &p)
{
    return { p.hospNum.trimmed(), p.lastName.trimmed(), p.firstName.trimmed(), p.middleName.trimmed() };
}
} // namespace

std::optional<Counter> readCounter(const SqlConnection &c, const QString &revenueId)
{
    const Rows row = c.callProc(CounterProc, { revenueId });
    if (row.isEmpty())
        return std::nullopt;
    // Text that is not a number converts to 0, so the first number proposed is then 1.
    return Counter { row.value(0, u"FileNumber").toLongLong(), row.text(0, u"FileNoPrefix") };
}

void advanceCounter(const SqlConnection &c, const QString &revenueId)
{
    c.callProc(CounterProc, { revenueId, QStringLiteral("1") });
}

QString nextNumber(const Counter &counter, const Affixes &affixes)
{
    // The counter holds the last number used. With last 41, prefix "A" and suffix "H" the result
    // is "A42H", with any lead in front.
    return affixes.lead + counter.prefix + QString::number(counter.last + 1) + affixes.suffix;
}

QString suffixFor(bool hmo, const QString &hmoSuffix, bool charity, const QString &charitySuffix)
{
    // Both suffixes can apply, the HMO one first.
    return (hmo ? hmoSuffix : QString()) + (charity ? charitySuffix : QString());
}

QString lookupDepartment()
{
    const Globals &g = G();
    // This is the department a number is stored under. The counter is chosen separately, so the
    // two can differ.
    return ModFunc::CheckSectionID(g.gSelectedExamIDs) ? QStringLiteral("XM") : g.gRevenueID;
}

QString clashQuestion(const RadioSearching::Record &holder)
{
    return QStringLiteral("The File Num. ") + holder.FileNum + QStringLiteral(" is assigned to ")
        + holder.LastName + QStringLiteral(", ") + holder.FirstName + QLatin1Char(' ') + holder.MiddleName
        + QStringLiteral(". ") + QStringLiteral("Do you want to use a computer generated number?");
}

QString controlProposal(const QString &controlNum)
{
    // Pads to ten digits: "123" gives "0000000124", and blank text counts as 0 and gives
    // "0000000001".
    return QStringLiteral("%1").arg(controlNum.trimmed().toLongLong() + 1, 10, 10, QLatin1Char('0'));
}

QString controlNumber(const SqlConnection &c, const QString &department)
{
    return c.callProc(QStringLiteral("RADIOLOGY..spRadio_FileNumControl"), { department })
        .first(u"ControlNum");
}

QString generateQuestion()
{
    return QStringLiteral("Do you want to generate a new File Number?");
}

QString cancelledText()
{
    return QStringLiteral("User cancelled the transaction!");
}

QString noNumberText()
{
    return QStringLiteral("No file number found!");
}

QString savedText()
{
    return QStringLiteral("File Number Saved!");
}

void storeAndAdvance(const SqlConnection &c, const QString &department, const QString &counterDepartment,
    const QString &number, const Holder &patient)
{
    // Both calls run inside one serialised block, so that storing the number and moving the
    // counter belong together.
    c.serialised([&] {
        store(c, department, number, patient);
        advanceCounter(c, counterDepartment);
    });
}

std::optional<QString> claimNext(const SqlConnection &c, const QString &department,
    const QString &counterDepartment, const Affixes &affixes, const Holder &patient)
{
    const Rows claimed = c.callProc(ClaimProc,
        QStringList { department, counterDepartment, affixes.lead, affixes.suffix }
            + holderArguments(patient));
    if (claimed.isEmpty())
        return std::nullopt;
    // The procedure's own number is returned, and callers must show this one in place of their
    // proposal.
    return claimed.text(0, u"FileNum");
}

void store(const SqlConnection &c, const QString &department, const QString &number, const Holder &patient)
{
    c.callProc(UpdateProc, QStringList { department, number.trimmed() } + holderArguments(patient));
}

} // namespace FileNumbers
