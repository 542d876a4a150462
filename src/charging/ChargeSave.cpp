/*
 * Checks the lines of a charge grid before a save and provides the steps the save runs inside its
 * transaction. The checks return a row counted from 1, so that 0 can mean that no line was found,
 * and they leave the lines unchanged. A caller settles the questions of askLineSwitches first,
 * then passes its writes to inTransaction, with saveDiagnosis and closeSave among them. The
 * current department in the Globals is shared by these steps and may change while lines are
 * written, which is why inTransaction remembers where it began.
 */
#include "ChargeSave.h"

#include "ChargeSlips.h"
#include "CurrentUser.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "NumberCounters.h"
#include "RequestForms.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <algorithm>

namespace ChargeSave {

QString actingUser()
{
    // Where no log-in is asked for, the current user's code is taken; without a current user the
    // result is an empty string.
    const Globals &g = G();
    return g.gLoginIDRequired ? g.gVerifiedEmployeeCode
                              : (g.gCurrentUser ? g.gCurrentUser->employeecode() : QString());
}

bool hasEntries(const QList<ChargeLine> &lines, const GridRules &columns)
{
    return std::any_of(lines.begin(), lines.end(),
        [&columns](const ChargeLine &l) { return !l.cell(columns.exam).isEmpty(); });
}

int lineWithoutQuantity(const QList<ChargeLine> &lines, bool requestMode,
    const std::function<bool(const ChargeLine &)> &excused, const GridRules &columns)
{
    for (int row = 1; row <= lines.size(); ++row) {
        const ChargeLine &l = lines.at(row - 1);
        if (!l.hasCode(columns.code))
            continue;
        // The number is compared as FormatMoney writes it, so a value that the formatting brings
        // down to zero counts as zero.
        const double value
            = Vb::Val(Vb::FormatMoney(l.number(requestMode ? columns.quantity : columns.amount)));
        if (value == 0 && !(excused && excused(l)))
            return row;
    }
    return 0;
}

int quantityRefused(const QList<ChargeLine> &lines, const GridRules &columns)
{
    for (int row = 1; row <= lines.size(); ++row) {
        const ChargeLine &l = lines.at(row - 1);
        if (!l.hasCode(columns.code))
            continue;
        if (const QString why = ChargeQuantity::refusal(l.cell(columns.exam), l.cell(columns.quantity));
            !why.isEmpty()) {
            // The first refusal ends the check, so the user sees one message at a time and the
            // caller gets the row to return to.
            Ui::MsgBox(why, Ui::Exclamation);
            return row;
        }
    }
    return 0;
}

bool writesLine(const ChargeLine &line, const GridRules &columns)
{
    const Globals &g = G();
    const QString department = line.cell(columns.department);
    // A line without a code passes, since it holds nothing to lose. The department's type is
    // looked up last, when no other test has accepted the line.
    return !line.hasCode(columns.code) || department == g.gRevenueID
        || RequestStatements::isDoctorFeeDepartment(department) || !line.cell(columns.location).isEmpty()
        || (g.gUnifiedSections && ModFunc::GetRevenuetype(department, true) != 0);
}

int unsavedLine(const QList<ChargeLine> &lines, const GridRules &columns)
{
    for (int row = 1; row <= lines.size(); ++row) {
        if (!writesLine(lines.at(row - 1), columns))
            return row;
    }
    return 0;
}

QString unsavedLineText(const QString &exam)
{
    return QStringLiteral("The line '") + exam.trimmed()
        + QStringLiteral("' is neither an exam of this department, a doctor's fee nor a supply: remove it "
                         "before saving.");
}

QString nextFreeSlip(const SqlConnection &c)
{
    NumberCounters::Counter counter;
    counter.advance = []() -> std::optional<QString> {
        const QString slip = StoredProcs::NextChargeSlipNumber();
        return slip.isEmpty() ? std::nullopt : std::optional<QString>(slip);
    };
    // CheckChargeSlip answers true for a number that is still free, hence the negation.
    counter.taken = [](const QString &slip) { return !RequestForms::CheckChargeSlip(slip); };
    counter.passInUse = [&c] { ChargeSlips::passSlipsOnFile(c, ChargeSlips::currentDepartment()); };
    counter.exhausted = QStringLiteral("No free charge slip number was found.");
    return NumberCounters::next(c, counter);
}

void askLineSwitches(const QList<ChargeLine> &lines, int departmentColumn, int codeColumn)
{
    const Globals &g = G();
    if (!g.gUnifiedSections)
        return;
    QString current = g.gRevenueID;
    for (const ChargeLine &l : lines) {
        const QString department = l.cell(departmentColumn);
        if (!l.hasCode(codeColumn) || department == current)
            continue;
        // Tracks the department the save would be in by then. Starting in A, lines of A, B, B and
        // A ask twice: once for B and once for the return to A. An empty answer leaves the tracked
        // department as it was.
        if (const QString switched = StoredProcs::AskBeforeSwitch(department); !switched.isEmpty())
            current = switched;
    }
}

void inTransaction(const SqlConnection &c, const std::function<void()> &write)
{
    Globals &g = G();
    // Copied outside the lambda, because an earlier run of `write` may already have changed
    // gRevenueID. On the first run both are equal and nothing is switched.
    const QString departmentAtStart = g.gRevenueID;
    c.serialised([&] {
        if (g.gRevenueID != departmentAtStart && StoredProcs::SwitchDepartmentUntold(departmentAtStart))
            StoredProcs::LoadDepartmentSettings(g.gRevenueID);
        write();
    });
}

void saveDiagnosis(
    const SqlConnection &c, const QString &slip, const QString &visit, const QString &diagnosis)
{
    // A blank diagnosis writes no row; any other is stored untrimmed.
    if (!diagnosis.trimmed().isEmpty())
        c.callProc(
            QStringLiteral("RADIOLOGY..spRadio_SaveRequestDiagnosis"), { slip, visit.trimmed(), diagnosis });
}

void closeSave(const SqlConnection &c, const FileNumber &file, const QString &acting, const QString &audit)
{
    const Globals &g = G();
    // A proposal of the file-number frame takes the counter's next free number with the save, so
    // that two workstations never store one number; any other number is stored as it stands.
    const bool claimed = g.gFileNumbersEnabled && file.claim && file.claim(c);
    // Skipped after a successful claim, which has stored the number already, and for a blank box.
    if (g.gFileNumbersEnabled && !claimed && !file.number.trimmed().isEmpty())
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_FileNumUpdate"),
            { g.gRevenueID, file.number.trimmed(), file.hospNo.trimmed(), file.lastName, file.firstName,
                file.middleName });
    c.callProc(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"), { acting, g.gSectionForm, audit });
}

} // namespace ChargeSave
