/*
 * Turns a report code and what the window holds into a Plan that is ready to open; nothing is
 * opened or shown here. plan() picks a row of the constant table by code and site, and planOf()
 * copies the row's settings, settles the title, then replaces each parameter name with its value
 * through valueOf(). No state is kept between calls: the previous title comes in with Inputs and
 * the new one leaves in Plan::title, so the caller has to carry it from one report to the next. A
 * bad date text or an unknown value name surfaces as an exception while the plan is made, before a
 * template is touched.
 */
#include "ReportCodes.h"

#include "DateBoxes.h"
#include "RadError.h"
#include "Vb.h"

#include <QLocale>

namespace ReportCodes {
namespace {

// The title a row gives the report (and leaves for the next one).
enum class TitleRule {
    // The default: the report takes over the previous title unchanged and leaves it for the next
    // one.
    Keep,
    Audit,
    Adjustment,
    WeeklyRadiologists,
    // A fixed text without the section's name; Census is the rule that puts the section title in
    // front.
    CensusPerSection,
    Census,
    Procedure,
    // Titled by the section word alone, while Logbook below looks at Revid and the patient type.
    RadiologyLogbook,
    DailyCensus,
    RadTechOnCall,
    Logbook,
};

// One line of the table. The rows fill it by position, so a field added before the last one a row
// fills shifts the values after it; new fields belong at the end, with a default. The text
// pointers are not copied, so they must point to string literals or other text that lives as long
// as the program.
struct Row
{
    // Has to be written in upper case: plan() upper-cases what it is asked for and compares
    // exactly, so a row with a small letter here would never be found.
    const char *code;
    const char *templateName;
    // Value names (see valueOf); a value in single quotes is that text.
    QStringList parameters;
    Way way;
    const char *caption;
    Preparation preparation = Preparation::None;
    TitleRule title = TitleRule::Keep;
    QStringList sites {}; // only at these sites; empty: every other site
    // Handed to the plan as spelled; rows that call on() give "Radiology" instead.
    const char *database = "RADIOLOGY";
    bool viewerOption = false;
    bool silentWhenMissing = false;
    bool openerChecksTemplate = false;
    // Paired with parameters by position, so both lists need the same length and order: in
    // BMDAUDIT the third value, Start, goes to the third name, @FirstDay.
    QStringList parameterNames {}; // for the named-parameter reports

    Row prepared(Preparation p) const
    {
        return with([p](Row &r) { r.preparation = p; });
    }
    // Replaces Keep for this row; titleOf() turns the rule into text when the plan is made.
    Row titled(TitleRule t) const
    {
        return with([t](Row &r) { r.title = t; });
    }
    // Limits the row to these sites. A code with such a row also needs one without sites if it is
    // to work elsewhere.
    Row at(QStringList s) const
    {
        return with([&s](Row &r) { r.sites = s; });
    }
    Row on(const char *db) const
    {
        return with([db](Row &r) { r.database = db; });
    }
    Row withViewerOption() const
    {
        return with([](Row &r) { r.viewerOption = true; });
    }
    Row silentWhenMissingTemplate() const
    {
        return with([](Row &r) { r.silentWhenMissing = true; });
    }
    Row checkedByOpener() const
    {
        return with([](Row &r) { r.openerChecksTemplate = true; });
    }
    // Needed by a row whose way is Named, as its values are set by field name.
    Row named(QStringList n) const
    {
        return with([&n](Row &r) { r.parameterNames = n; });
    }

private:
    // Shared by the setters above: copies the row, lets f change the copy and returns it. That is
    // what lets calls be chained on a temporary, as in Row { ...
    // }.at(...).silentWhenMissingTemplate(). f has run before this returns, so setters may capture
    // their arguments by reference.
    template <class F> Row with(F f) const
    {
        Row r = *this;
        f(r);
        return r;
    }
};

constexpr Way A = Way::OpenThenShow;
constexpr Way B = Way::OpenAndPreview;
// Each row opened this way also calls named().
constexpr Way Named = Way::NamedModeless;

// Parameter lists shared by several rows; changing one changes every report that uses it. They are
// copied into the table on the first call of table(), so that call must not come from another
// file's static initialiser, where these could still be empty.
const QStringList CoAdStartEndRev { "Company", "Address", "Start", "End", "Revenue" };
// Here the address comes before the company, unlike in the list above; the order is part of what
// the templates receive.
const QStringList StartEndRevAdCo { "Start", "End", "Revenue", "Address", "Company" };
const QStringList UltrasoundFees { "Start", "End", "Company", "'RADIOLOGY DEPARTMENT'" };
// Field names of the report, not value names: they go to named() and never pass through valueOf().
const QStringList AuditNames { "Hospital", "Address", "@FirstDay", "@LastDay", "@RevenueID", "Title" };
// '0' is the text 0, not a number, and the two dates are passed as mm/dd/yyyy instead of as typed.
const QStringList PreviewFees { "Company", "Address", "User", "'0'", "Start101", "End101", "Revenue" };

// A code may stand in more than one row when sites differ, as STATREPORTPERCLASS and RADLOGBOOK
// do. A site's own row wins wherever it stands; among rows without sites the first one counts.
// codes() lists the codes in this order.
const QList<Row> &table()
{
    // Built once, on the first call, and constant from then on, so plan() can keep a pointer to a
    // row while it goes on searching. Value names are not checked here: a misspelt one shows only
    // when its report is planned.
    static const QList<Row> rows {
        // Reports of their own procedure, and the staff-role panel.
        Row { "BMDAUDIT", "BMDAudit.rpt",
            { "Company", "Address", "Start", "End", "'BM'", "'OSTEOPOROSIS Audit Report'" }, Named,
            "Audit Report" }
            .named(AuditNames),
        Row { "MAMMO", "MammographyReport.rpt", { "Company", "Address", "Start", "End" }, Named,
            "Audit Report" }
            .named({ "Hospital", "Address", "@FirstDay", "@LastDay" }),
        Row { "AUDIT_MAMMO", "RadioAudit_MM.rpt",
            { "Company", "Address", "Start", "End", "Revenue", "' Audit Report'" }, Named, "Audit Report" }
            .named(AuditNames),
        Row { "AUDITROFA", "RadioAuditROFA.rpt",
            { "Company", "Address", "Start", "End", "Revenue", "' Audit Report'" }, Named, "Audit Report" }
            .named(AuditNames),
        Row { "INCOMEROFA", "RadioIncomeReportROFA.rpt",
            { "Company", "Address", "Start", "End", "Revenue", "Section" }, Named, "Income Report" }
            .named({ "Hospital", "Address", "@StartDate", "@EndDate", "@RevenueID", "Department" }),
        Row { "INCOME", "IncomeReport_Newer.rpt",
            { "Company", "Address", "SectionUpper", "Revenue", "Start", "End" }, A, "Income  Report" },
        Row { "PROFFEES", "DailyProfessionalFeesRevenuePatient.rpt",
            { "Company", "Address", "User", "RadiologistID", "'0'", "Start101", "End101", "ExamRequests" }, B,
            "Daily Summary of Professional Fees", Preparation::RadiologistCheck },
        Row { "UNPROFFEES", "DailyUnsettledProfFees.rpt", PreviewFees, B,
            "Daily Summary of Unsettled Professional Fees" },
        Row { "DIAGNOSTICLOG", "DiagnosticLog.rpt", PreviewFees, B, "Daily Summary of Professional Fees" },
        Row { "STATISTICALPERUSER", "", {}, Way::RolePanel, "" },

        // Statistical reports.
        Row { "STATISCALREPORTS", "Radiology_StatiscalReports.rpt",
            { "Company", "Address", "SubCode", "Section", "Revenue", "Start", "End" }, A,
            "STATISTICAL REPORT" },
        Row { "OTHERSTATISCALREPORTS", "Radiology_OtherStatiscalReports.rpt",
            { "Company", "Address", "SubCode", "Section", "Revenue", "Start101", "End101" }, B,
            "STATISCAL REPORT" },
        Row { "EFFICIENCY", "Radiology_efficiencyReport.rpt",
            { "Company", "Address", "SubCode", "Section", "Revenue", "Start101", "End101" }, B,
            "STATISCAL REPORT" },
        Row { "STATISTICALMODALITY", "Radiology_StatisticalReportPerModality.rpt",
            { "Company", "Address", "User", "Start", "End" }, A, "STATISTICAL SUMMARY REPORT" },
        Row { "STATREPORTPERCLASS", "RadioStatisticalNew.rpt",
            { "Start", "End", "Revenue", "Company", "Address" }, B, "Statistical Report" }
            .at({ "ZIRBEK" })
            .silentWhenMissingTemplate(),
        Row { "STATREPORTPERCLASS", "StatisticalReport_perRoomClass.rpt",
            { "Start", "End", "Company", "Address", "Revenue" }, A, "Statistical Report per room Report" },
        Row { "STAT", "Report_inventory.rpt", { "Company", "Address", "Revenue", "Start", "End" }, A,
            "Inventory Report" },
        Row { "STATDOC", "RadioStatDoc.rpt", { "Company", "Address", "Section", "Revenue", "Start", "End" },
            A, "Statistical Report by Referring Doctor" },
        Row { "STATGROUPED", "RadioStatisticalGrouped.rpt",
            { "Revenue", "Start", "End", "Company", "Address", "UserName" }, B, "Statistical Report" },
        Row { "STATGROUPEDEXAMS", "RadioStatisticalGroupedExams.rpt",
            { "Revenue", "Start", "End", "Company", "Address", "UserName" }, B, "Statistical Report" },
        Row { "STATPARVISA", "RadioStatParvisa.rpt", { "Start", "End", "Revenue", "UserName" }, B,
            "Statistical Report (PARVISA)" },
        Row { "STATROFA", "RadioStatROFA.rpt", { "Revenue", "Start", "End", "Company", "Address", "Section" },
            B, "Statistical Report" },
        Row { "STATDOCROFA", "RadioStatDocROFA.rpt",
            { "Revenue", "Start", "End", "Company", "Address", "Section" }, B,
            "Statistical Report by Referring Doctor" },
        Row { "MONTHLY", "ReportStatistical.rpt", StartEndRevAdCo, B, "Statistical Report" }.on("Radiology"),
        Row { "MONTHLY_MAMMO", "ReportStatistical_Mammo.rpt", StartEndRevAdCo, B, "Statistical Report" }.on(
            "Radiology"),
        Row { "MONTH", "XRMonth.rpt", { "Month", "Start", "End", "Revenue", "Company", "Address", "User" }, A,
            "Monthly Report" },
        Row { "RESULTSCLASSIFICATION", "ResultType.rpt",
            { "Company", "Address", "'RESULTS'", "Start", "End", "Revenue" }, A, "RESULTS" },
        Row { "RESULTRELEASING", "PrintReleasedResultLogsByUser.rpt",
            { "Company", "Address", "Form", "Start101", "End101" }, B, "STATISCAL REPORT" }
            .withViewerOption(),
        Row { "TURN AROUND TIME - SUMMARY", "Report_TurnAroundTime_Summary.rpt",
            { "Revenue", "Start", "End", "'1'", "Company", "Address", "Section" }, A,
            "TURN AROUND TIME - SUMMARY" },
        Row { "TURN AROUND TIME - DETAILED", "Report_TurnAroundTime_detailed.rpt",
            { "Revenue", "Start", "End", "'1'", "Company", "Address" }, A, "TURN AROUND TIME - DETAILED" },
        Row { "PROCEDURE", "RadioProcedure.rpt", { "Company", "Address", "Title", "Revenue", "Start", "End" },
            A, "Procedure Report" }
            .titled(TitleRule::Procedure),

        // Census, lists and logbooks.
        Row { "PATIENTCENSUS", "PatientCensus.rpt",
            { "Start", "End", "Company", "Address", "'PATIENT CENSUS'", "Revenue" }, A, "PATIENT CENSUS" },
        Row { "CENSUS", "Radiology_CensusReport.rpt",
            { "Start", "End", "Revenue", "Company", "Address", "Title" }, A, "Census Report" }
            .titled(TitleRule::Census),
        Row { "CENSUSPERSECTION", "Radiology_CensusReportPerSection.rpt",
            { "Start", "End", "Revenue", "Company", "Address", "Title" }, A, "Census Report" }
            .titled(TitleRule::CensusPerSection),
        Row { "DAILY CENSUS REPORT", "DailyCensus_TROX.rpt",
            { "Start", "End", "Empty", "Company", "Address", "Title", "Empty" }, A, "DAILY CENSUS REPORT" }
            .titled(TitleRule::DailyCensus),
        Row { "RAD-TECH ON CALL REPORT", "OnCallReports.rpt",
            { "Start", "End", "Empty", "Company", "Address", "Title", "Empty" }, A,
            "RAD-TECH ON CALL REPORT" }
            .titled(TitleRule::RadTechOnCall),
        Row { "PENDINGRESULTS", "PendingReaderReport.rpt",
            { "Company", "Address", "'PATIENT CENSUS'", "Start", "End", "Revenue", "SelectedCode" }, A,
            "RESULTS", Preparation::DoctorPick },
        Row { "RADIOLOGISTPATIENTLIST", "RadiologistPatientList.rpt",
            { "SelectedCode", "Start101", "End101", "Revenue", "Company", "Address" }, A,
            "Radiologist Patient List REPORT", Preparation::RadiologistPick },
        Row { "REQNORES", "RadioCanceledRequests.rpt",
            { "'Requests With No Results'", "AsOf", "Company", "Address", "User", "UserName", "Start", "End",
                "Revenue" },
            A, "Doctors' Contribution Report", Preparation::WorkingTable },
        Row { "WEEKLYRADS", "RadioWeeklyRadiologists.rpt",
            { "Company", "Address", "Title", "Revenue", "Start", "End", "PxType" }, A, "Audit Report" }
            .titled(TitleRule::WeeklyRadiologists),
        Row { "LOGBOOK", "LogbookReport.rpt", { "Start", "End", "Revenue", "Company", "Address", "Title" }, A,
            "Logbook Report" }
            .titled(TitleRule::Logbook),
        Row { "RADLOGBOOK", "LogbookReport.rpt", { "Start", "End", "Revenue", "Company", "Address", "Title" },
            A, "Logbook Report", Preparation::PatientKind, TitleRule::RadiologyLogbook, { "BQA", "ZIRBEK" } },
        Row { "RADLOGBOOK", "LogbookReport.rpt",
            { "Start", "End", "Revenue", "Company", "Address", "Title", "CompanyID", "PxType" }, A,
            "Logbook Report", Preparation::PatientKind, TitleRule::RadiologyLogbook },

        // Income, fees and commissions.
        Row { "AUDIT", "RadioAudit.rpt", { "Company", "Address", "Title", "Revenue", "Start", "End" }, A,
            "Audit Report" }
            .titled(TitleRule::Audit),
        Row { "ADJUSTMENT", "CancellationReport.rpt",
            { "Start", "End", "Company", "Address", "Title", "Revenue" }, A, "Cancellation Report" }
            .titled(TitleRule::Adjustment),
        Row { "PAIDASSESSMENT", "ReportAssessmentPaid.rpt",
            { "'1'", "Start", "End", "Revenue", "Company", "Address" }, A, "LIST OF ASSESSMENTS" },
        Row { "UNPAIDASSESSMENT", "ReportAssessmentUnPaid.rpt",
            { "'X'", "Start", "End", "Revenue", "Company", "Address" }, A, "LIST OF ASSESSMENTS" },
        Row { "INCOME_MAMMO", "ReportIncome_Mammo.rpt", StartEndRevAdCo, B, "Income Report" }.on("Radiology"),
        Row { "INCOME_NEW", "ReportIncome.rpt", StartEndRevAdCo, B, "Statistical Report" }.on("Radiology"),
        Row { "PF_REPORT", "ReportRadioPF.rpt", StartEndRevAdCo, B, "PF Report" }.on("Radiology"),
        Row { "PF_REPORT_MAMMO", "ReportRadioPF_Mammo.rpt", StartEndRevAdCo, B, "PF Report" }.on("Radiology"),
        Row { "PROFESSIONAL", "RadioProfessionalServicesROFA.rpt", { "Start", "End" }, B,
            "Professional Services" },
        Row { "GROSSINCOME", "RadioGrossIncomeROFA.rpt", { "Start", "End", "UserName" }, B,
            "Gross Income Report" }
            .checkedByOpener(),
        Row { "DAILYSUMMARY_OPD", "RadioDailyChargesOPD.rpt",
            { "Start101", "Start101", "Revenue", "Company", "Address", "Section", "UserName" }, B,
            "List of Discharge Notices" },
        Row { "COMMISSION_TD", "DoctorsCommisionReport.rpt",
            { "Start", "End", "Revenue", "Company", "Address", "UserName" }, A,
            "Monthly Commission Census of Doctors" },
        Row { "COMMISSION_PD", "DoctorsCommisionPaid.rpt",
            { "Start", "End", "Revenue", "Company", "Address", "UserName" }, A,
            "Monthly Commission Census of Doctors" },
        Row { "US_COMMISSION", "UltrasoundProfessionalFeeReport.rpt", UltrasoundFees, A,
            "Monthly Commission Census of Doctors" }
            .on("Radiology"),
        Row { "US_PAIDCOMMISSION", "UltrasoundProfessionalFeeReportPaid.rpt", UltrasoundFees, A,
            "Monthly Commission Census of Doctors" }
            .on("Radiology"),
        Row { "US_UNPAIDCOMMISSION", "UltrasoundProfessionalFeeReportUnpaid.rpt", UltrasoundFees, A,
            "Monthly Commission Census of Doctors" }
            .on("Radiology"),
        Row { "WOMEN_COMMISSION", "UltrasoundProfessionalFeeReportWomenCentre.rpt",
            { "'Monthly Commission Census of Doctors'", "False", "Start", "End", "Company",
                "'RADIOLOGY DEPARTMENT'" },
            A, "Monthly Commission Census of Doctors" }
            .on("Radiology"),

        // Doctors' contribution.
        Row {
            "DOCCONTRIBUTION", "Report_DoctorsContribution.rpt", CoAdStartEndRev, A, "Doctors Contribution" },
        Row { "DOCCONTRIBUTIONBYPROC", "Report_DoctorsContribution_ByProcedure.rpt", CoAdStartEndRev, A,
            "Doctors Contribution" },
        Row { "DOCCONTRIBUTIONBYGENDER", "Report_DoctorsContribution_ByGender.rpt", CoAdStartEndRev, A,
            "Doctors Contribution By Gender" },
        Row { "DOCCONTRIBUTIONBYDATE", "Report_DoctorsContribution_ByDate.rpt", CoAdStartEndRev, A,
            "Doctors Contribution By Date" },
        Row { "BYSPECIALTY", "Report_DoctorsContribution_Specialty.rpt", CoAdStartEndRev, A,
            "Doctors Contribution By Specialty" },
        Row {
            "SUMMARY", "Report_DoctorsContribution_SUMMARY.rpt", CoAdStartEndRev, A, "Doctors Contribution" },
        Row { "TOPDOCHMO", "Report_DoctorsContribution_HMOType.rpt",
            { "Start", "End", "Revenue", "Company", "Address" }, A, "Doctors' Contribution Report" },
        Row { "DOCTORCONTRIBUTION", "DoctorsContribution_NoHeadingROFA.rpt",
            { "Start101", "Start101", "Revenue", "Company", "Address", "Section" }, B,
            "Doctor's Contribution Report" },

        // Films.
        Row { "FILMINVENT", "FilmInventory.rpt",
            { "Start", "End", "Address", "Company", "'RADIOLOGY DEPARTMENT'", "Revenue" }, A,
            "Film Inventory Report" },
        Row { "FILMWASTE", "RadioSpoilageReport.rpt",
            { "'Spoilage Report'", "False", "Start", "End", "Company", "Address" }, A, "Spoilage Report" },
        Row { "XRAY-FILM", "RadioDailyFilm.rpt",
            { "StartMDY", "Company", "Address", "UserName", "Revenue", "EndMDY" }, A, "Radio Daily Film" },
        Row { "XRAY-WASTE", "RadioDaily.rpt",
            { "'XRAY-FILM WASTAGE REPORT'", "AsOf", "Company", "Address", "User", "UserName" }, A,
            "Daily Report", Preparation::WorkingTable },
    };
    return rows;
}

// The one place where a date text is parsed. A text that is no date throws ConversionError with
// that text, which passes through valueOf() and planOf() to the caller of plan().
QDate dateOf(const QString &text)
{
    const std::optional<QDate> date = DateBoxes::parse(text);
    if (!date)
        throw ConversionError(text);
    return *date;
}

QString logbookTitle(const Inputs &in)
{
    static const QList<std::pair<const char *, const char *>> sections { { "XR", "X-Ray" },
        { "CT", "CT-Scan" }, { "US", "Ultrasound" } };
    for (const auto &[revid, name] : sections) {
        if (in.revid == QLatin1String(revid))
            return QLatin1String(name)
                + (in.patientType == QLatin1String("I") ? QStringLiteral(" In Patient Logbook Report")
                                                        : QStringLiteral("  Out Patient Logbook Report"));
    }
    // Another section's logbook is titled by the current department's section word, never by
    // whatever report ran before it.
    return in.form + QStringLiteral(" Logbook Report");
}

// The result serves twice: as the value of the "Title" parameter and as the title left for the
// next report. A row's rule therefore also affects a later report whose rule is Keep.
QString titleOf(TitleRule rule, const Inputs &in)
{
    // There is no default case, so that a compiler can warn when a new rule is not handled.
    switch (rule) {
    case TitleRule::Keep:
        return in.previousTitle;
    case TitleRule::Audit:
        return QStringLiteral(" Audit Report");
    case TitleRule::Adjustment:
        return QStringLiteral(" Adjustment Report");
    case TitleRule::WeeklyRadiologists:
        return QStringLiteral(" Radiologists Report");
    case TitleRule::CensusPerSection:
        return QStringLiteral(" Section Patient Census");
    case TitleRule::Census:
        // A section titled "CT-Scan" gives "CT-Scan Section Patient Census".
        return in.section + QStringLiteral(" Section Patient Census");
    case TitleRule::Procedure:
        // The section title stands alone, with nothing added.
        return in.section;
    case TitleRule::RadiologyLogbook:
        return in.form + QStringLiteral(" Logbook Report");
    case TitleRule::DailyCensus:
        return QStringLiteral("DAILY CENSUS REPORT");
    case TitleRule::RadTechOnCall:
        return QStringLiteral("Rad-Tech On-Call Report");
    case TitleRule::Logbook:
        return logbookTitle(in);
    }
    // Reached only with a value that is none of the enumerators; every rule above returns by
    // itself.
    return in.previousTitle;
}

// Turns one name of a parameter list into its value. Quoted text is tested first, so a literal can
// never be taken for a name: 'RESULTS' gives RESULTS. Names are compared exactly, capitals
// included. The values are texts, apart from False.
QVariant valueOf(const QString &name, const Inputs &in, const QString &title)
{
    // The length test keeps a lone quote, which both starts and ends with one, from passing as an
    // empty text; it ends in the exception below instead.
    if (name.size() >= 2 && name.startsWith(QLatin1Char('\'')) && name.endsWith(QLatin1Char('\'')))
        return name.mid(1, name.size() - 2);
    // Gives a real bool; written in quotes in a row it would give the text False.
    if (name == QLatin1String("False"))
        return false;
    // Passed on as typed, without parsing. A text that is no date gets through here, but throws
    // under Start101, StartMDY or AsOf.
    if (name == QLatin1String("Start"))
        return in.start;
    if (name == QLatin1String("End"))
        return in.end;
    // Two names for one format; both parse the box and throw when it holds no date.
    if (name == QLatin1String("Start101") || name == QLatin1String("StartMDY"))
        return monthDayYear(in.start);
    if (name == QLatin1String("End101") || name == QLatin1String("EndMDY"))
        return monthDayYear(in.end);
    // The month is taken from the end of the period: one running from January into February is
    // named February.
    if (name == QLatin1String("Month"))
        return monthName(in.end);
    // Uses the beginning date, not the ending one.
    if (name == QLatin1String("AsOf"))
        return asOf(in.start);
    if (name == QLatin1String("Title"))
        return title;
    // The flag travels as the text 1 or 0, not as a bool.
    if (name == QLatin1String("ExamRequests"))
        return in.includeExamRequests ? QStringLiteral("1") : QStringLiteral("0");
    // Built anew on each call because it points into this call's inputs; made static, it would
    // keep pointing at the first caller's. A null pointer marks the name that stands for an empty
    // text.
    const QList<std::pair<const char *, const QString *>> texts { { "Empty", nullptr },
        { "Company", &in.company }, { "Address", &in.address }, { "Revenue", &in.revenue },
        { "Section", &in.section }, { "Form", &in.form }, { "User", &in.user }, { "UserName", &in.userName },
        { "SubCode", &in.subCode }, { "PxType", &in.patientType }, { "SelectedCode", &in.selectedCode },
        { "CompanyID", &in.companyId }, { "RadiologistID", &in.radiologistId } };
    for (const auto &[key, text] : texts) {
        if (name == QLatin1String(key))
            return text ? *text : QString();
    }
    // Computed, so it has no field in the inputs that the list above could point to.
    if (name == QLatin1String("SectionUpper"))
        return in.section.toUpper();
    // Stops a mistyped name in a row from reaching the report as an empty parameter.
    throw RadError(QStringLiteral("Unknown report value ") + name);
}

// Keeps the order of the names, one value for each, repeated names included. If one value throws,
// no list is returned.
QVariantList valuesOf(const QStringList &names, const Inputs &in, const QString &title)
{
    QVariantList values;
    for (const QString &name : names)
        values << valueOf(name, in, title);
    return values;
}

// Copies the row's settings and resolves everything that depends on the inputs. Preparation is
// only noted in the plan, so what it collects, such as SelectedCode or PxType, must be in the
// inputs by the time the plan used for printing is made.
Plan planOf(const Row &row, const Inputs &in)
{
    Plan p;
    p.code = QLatin1String(row.code);
    p.templateName = QLatin1String(row.templateName);
    p.database = QLatin1String(row.database);
    p.way = row.way;
    p.caption = QLatin1String(row.caption);
    p.preparation = row.preparation;
    p.viewerOption = row.viewerOption;
    p.silentWhenMissing = row.silentWhenMissing;
    p.openerChecksTemplate = row.openerChecksTemplate;
    p.parameterNames = row.parameterNames;
    // Has to come before the parameters, because a "Title" among them takes its value from here.
    p.title = titleOf(row.title, in);
    p.parameters = valuesOf(row.parameters, in, p.title);
    // The only report here with subreports. Both get the same four values, which are also the
    // first four of the main report; if that row's list changes, look at this one too.
    if (p.code == QLatin1String("TURN AROUND TIME - SUMMARY")) {
        const QVariantList sub = valuesOf({ "Revenue", "Start", "End", "'1'" }, in, p.title);
        p.subreports = { { QStringLiteral("Report_TurnAroundTime_Late.rpt"), sub },
            { QStringLiteral("Report_TurnAroundTime_OnTime.rpt"), sub } };
    }
    return p;
}

} // namespace

// Finds the row in one pass. At ZIRBEK, STATREPORTPERCLASS gives RadioStatisticalNew.rpt; at
// another site it gives StatisticalReport_perRoomClass.rpt. Throws what planOf() throws, so an
// empty result means only that no row fits.
std::optional<Plan> plan(const QString &reportCode, const Inputs &inputs)
{
    const QString code = reportCode.toUpper();
    const Row *fallback = nullptr;
    for (const Row &row : table()) {
        if (code != QLatin1String(row.code))
            continue;
        // The site is compared exactly, capitals included; one spelled differently gets the
        // general row.
        if (row.sites.contains(inputs.site))
            return planOf(row, inputs);
        // Only remembered, not returned, since a row for this very site may still follow.
        if (row.sites.isEmpty() && !fallback)
            fallback = &row;
    }
    // True for an unknown code, and also for one whose rows all belong to other sites.
    if (!fallback)
        return std::nullopt;
    return planOf(*fallback, inputs);
}

// The table's row for the same code only opens the role panel; this row is the report itself, kept
// apart so that plan() cannot return it. Both plans carry the same code and differ in their way.
// The title stays the previous one.
Plan statisticalPerUser(const Inputs &inputs)
{
    static const Row row { "STATISTICALPERUSER", "StatisticalSummaryPerUser.rpt",
        { "Company", "Address", "'RESULTS'", "Start", "End", "SelectedCode" }, A, "RESULTS" };
    return planOf(row, inputs);
}

QStringList codes()
{
    QStringList all;
    for (const Row &row : table()) {
        // A code with a row for certain sites and a general one, such as RADLOGBOOK, is listed
        // once, at its first place.
        if (!all.contains(QLatin1String(row.code)))
            all << QLatin1String(row.code);
    }
    return all;
}

QString monthDayYear(const QString &dateText)
{
    return Vb::FormatMDY(dateOf(dateText));
}

// The locale is fixed to English so that the month's name does not follow the machine's language.
QString monthName(const QString &dateText)
{
    return QLocale(QLocale::English).toString(dateOf(dateText), QStringLiteral("MMMM"));
}

// The day has two digits: the fifth of March begins "As of March 05".
QString asOf(const QString &dateText)
{
    return QStringLiteral("As of ")
        + QLocale(QLocale::English).toString(dateOf(dateText), QStringLiteral("MMMM dd, yyyy"));
}

} // namespace ReportCodes
