/*
 * Turns a report kind and the caller's inputs into a filled-in Plan; nothing is run or opened
 * here, and no state is kept between calls. The kind is compared with one name after another, and
 * two helpers build the plans that differ from each other only in a procedure or a template name.
 * Each branch lists its values in an order of its own, so the same input can stand first for one
 * report and third for another.
 */
#include "DailyReports.h"

#include "ReportCodes.h"

namespace DailyReports {
namespace {

// The letter does two jobs: "I" picks the in-patient procedure and anything else the out-patient
// one, and the letter itself goes on to the template as its fourth value.
Plan censusPlan(const QString &patientType, const Inputs &in)
{
    Plan p;
    p.procedure = patientType == QLatin1String("I") ? QStringLiteral("RADIOLOGY..spRadio_DailyIn")
                                                    : QStringLiteral("RADIOLOGY..spRadio_DailyOut");
    p.procedureArguments = { in.gType, in.day, in.user };
    p.templateName = QStringLiteral("DailyReportUngroup.rpt");
    p.database = QStringLiteral("RADIOLOGY");
    p.caption = QStringLiteral("Audit Report");
    // The template gets the date as typed, while the procedure above gets the normalized day.
    p.parameters = { in.gType, in.typed, in.user, patientType, in.company, in.address };
    return p;
}

// No procedure is set, so the day and the exam-request choice reach the report only through its
// parameters.
Plan feesPlan(const QString &templateName, const Inputs &in)
{
    Plan p;
    p.asksExamRequests = true;
    p.templateName = templateName;
    p.route = Route::OpenAndPreview;
    p.database = QStringLiteral("RADIOLOGY");
    p.caption = QStringLiteral("Daily Summary of Professional Fees");
    // The choice is fixed as text when the plan is built: a plan made before the user has answered
    // carries whatever includeExamRequests held then.
    p.parameters = { in.company, in.address, in.user, in.day,
        in.includeExamRequests ? QStringLiteral("1") : QStringLiteral("0") };
    return p;
}

} // namespace

Plan plan(const QString &kind, const Inputs &in)
{
    // Starts from the Plan defaults (template checked, OpenThenShow), so a branch sets only what
    // differs; the two helpers return plans of their own and ignore this one.
    Plan p;
    p.database = QStringLiteral("RADIOLOGY");
    if (kind == QLatin1String("IN"))
        return censusPlan(QStringLiteral("I"), in);
    if (kind == QLatin1String("XRAY-FILM")) {
        p.procedure = QStringLiteral("RADIOLOGY..spRadio_InOutDailyRep");
        p.procedureArguments = { in.day, in.user };
        p.templateName = QStringLiteral("RadioDaily.rpt");
        p.checkTemplate = false;
        p.route = Route::ByName;
        p.caption = QStringLiteral("DAILY CENSUS REPORT ( ") + in.typed + QLatin1Char(')');
        p.parameterNames = { "STRCENSUS", "STRASOF", "HOSPITAL", "ADDRESS", "USERID", "ENCODER" };
        // Runs parallel to parameterNames: six names, six values, in.company under HOSPITAL and
        // in.userName under ENCODER. A change to one list needs the same change in the other.
        p.parameters = { QStringLiteral("XRAY-FILM CONSUMPTION REPORTS"), ReportCodes::asOf(in.day),
            in.company, in.address, in.user, in.userName };
    } else if (kind == QLatin1String("XRAY-WASTE")) {
        p.procedure = QStringLiteral("RADIOLOGY..spRadio_InOutDailyRep_Waste");
        p.procedureArguments = { in.day, in.user };
        p.templateName = QStringLiteral("RadioDaily.rpt");
        p.caption = QStringLiteral("Daily Report");
        // Same template and same order of values as XRAY-FILM, but without names, as this plan
        // keeps the default route.
        p.parameters = { QStringLiteral("XRAY-FILM WASTAGE REPORT"), ReportCodes::asOf(in.day), in.company,
            in.address, in.user, in.userName };
    } else if (kind == QLatin1String("DIPS-REPORT")) {
        p.templateName = QStringLiteral("RadioDailyDIPSReport.rpt");
        p.checkTemplate = false;
        p.route = Route::ByName;
        p.caption = QStringLiteral("DIPS REPORT");
        p.parameterNames
            = { "@STARTDATE", "@ENDDATE", "@REVENUEID", "HOSPITALNAME", "HOSPITALADDRESS", "PREPAREDBY" };
        // The one typed date is both start and end, which makes the range a single day.
        p.parameters = { in.typed, in.typed, in.revenue, in.company, in.address, in.userName };
    } else if (kind == QLatin1String("24HOURS")) {
        p.templateName = QStringLiteral("RadioFilm.rpt");
        p.checkTemplate = false;
        p.route = Route::OpenAndPreview;
        p.caption = QStringLiteral("24 Hours Report");
        p.parameters = { in.company, in.address, in.userName, in.day, in.day };
    } else if (kind == QLatin1String("DailySummaryPatientType")) {
        p.templateName = QStringLiteral("DailySummaryPerPatientType.rpt");
        // Without an account letter the panel has to supply one; with a letter such as "B" the
        // report opens directly and gets it as the fifth value.
        p.route = in.accountLetter.isEmpty() ? Route::AccountPanel : Route::OpenThenShow;
        p.caption = QStringLiteral("DAILY SUMMARY OF PATIENTS");
        p.parameters = { in.company, in.address, QStringLiteral("DAILY SUMMARY OF PATIENTS"), in.day,
            in.accountLetter, in.revenue };
    } else if (kind == QLatin1String("DAILYPROFFEES")) {
        return feesPlan(QStringLiteral("DailyCensusProfFee.rpt"), in);
    } else if (kind == QLatin1String("DAILYDISCHARGEPF")) {
        return feesPlan(QStringLiteral("DailyDischargePFMonitor.rpt"), in);
    } else if (kind == QLatin1String("DAILYDISCHARGE")) {
        p.procedure = QStringLiteral("patient_data..sp_Adm_DailyDischarges");
        p.procedureArguments = { in.day };
        p.templateName = QStringLiteral("DailyDischargeList.rpt");
        p.route = Route::OpenAndPreview;
        p.database = QStringLiteral("PATIENT_DATA");
        p.caption = QStringLiteral("Daily Discharge List");
        p.parameters = { in.day, in.userName };
    } else if (kind == QLatin1String("DISCHARGENOTICE")) {
        p.templateName = QStringLiteral("DischargeNoticeMonitoring.rpt");
        p.route = Route::OpenAndPreview;
        p.database = QStringLiteral("BILLING");
        p.caption = QStringLiteral("List of Discharge Notices");
        p.parameters = { in.day };
    } else {
        // An empty kind or one in another case, such as "in", also ends here.
        return censusPlan(QStringLiteral("O"), in);
    }
    return p;
}

} // namespace DailyReports
