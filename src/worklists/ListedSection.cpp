#include "ListedSection.h"

#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "SectionState.h"
#include "Ui.h"

namespace ListedSection {

QString notYoursText(const QString &revenueId, const QString &done)
{
    return QStringLiteral("Department %1 is not one of your departments: the result is not %2.")
        .arg(revenueId, done);
}

bool makeCurrent(const QString &revenueId, const QString &done)
{
    const QString code = revenueId.trimmed();
    if (code == G().gRevenueID)
        return true;
    const SectionState before = SectionState::current();
    try {
        if (StoredProcs::SwitchDepartment(code)) {
            StoredProcs::LoadDepartmentSettings(G().gRevenueID);
            return true;
        }
        // The switch refuses a department in use that is not granted to the user without a word.
        if (!G().gDeptRevenueIDs.contains(code) && ModFunc::GetRevenuetype(code, true) != 0)
            Ui::MsgBox(notYoursText(code, done), Ui::Information, Ui::appTitle());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
    // Half a switch (the codes without the settings) is undone.
    before.makeCurrent();
    return false;
}

} // namespace ListedSection
