/*
 * Prepares the sub-reports of a request form from the global settings, and does nothing while no
 * report is open.
 */
#include "RequestFormSubreports.h"

#include "Globals.h"
#include "ReportProcedures.h"
#include "ReportState.h"

namespace RequestFormSubreports {

void prepare(const QString &reference, const QString &hospNum)
{
    const Globals &g = G();
    if (!gReportOpened)
        return;
    // The photograph comes first and depends only on its own setting, so sites other than BQA get
    // it too.
    if (g.gShowPatientPhoto)
        ModFunc::PrepareSubreport(
            QStringLiteral("PatientPhoto"), QStringLiteral("Patient_data"), { hospNum });
    if (g.gSiteCode != QLatin1String("BQA"))
        return;
    for (const char *name : { "ItemCharged", "ItemCharged2" })
        ModFunc::PrepareSubreport(
            QLatin1String(name), QStringLiteral("RADIOLOGY"), { reference, g.gRevenueID, hospNum });
}

} // namespace RequestFormSubreports
