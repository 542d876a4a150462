/*
 * Creates the one program-wide state on first use and returns it to its starting values, report
 * state included.
 */
#include "Globals.h"

#include "Components.h"
#include "CurrentUser.h"
#include "ExamLookups.h"
#include "ReportState.h"

Globals::Globals()
{
    for (QStringList *list : { &gDeptRevenueIDs, &gDeptForms, &gDeptGTypes, &gDeptSectionNames,
             &gDeptRefNumSuffixes, &gDeptRequestTables, &gDeptResultTables }) {
        for (int i = 0; i < MaxDepartments; ++i)
            list->append(QString());
    }
}

// unique_ptr must see complete types to delete them, so these are defined here rather than in the
// header.
Globals::~Globals() = default;
Globals::Globals(Globals &&) noexcept = default;
Globals &Globals::operator=(Globals &&) noexcept = default;

Globals &G()
{
    static Globals instance;
    return instance;
}

void resetGlobals()
{
    G() = Globals();
    resetReportState();
}
