/*
 * Checks that a report code and a set of user inputs turn into the right Plan: which template to
 * use, which values to fill in and in what order, how to show it and under what caption. The tests
 * call plan(), codes() and statisticalPerUser() and inspect only what these return, so no report
 * is opened. Each test starts from the same fixed inputs and changes its own copy, which keeps the
 * tests independent of each other. One large table pins the result for each code, and the smaller
 * tests cover what that table cannot show, such as parameter types, site differences, titles,
 * named fields, subreports and unreadable dates.
 */
#include "RadError.h"
#include "ReportCodes.h"

#include <QtTest>

using namespace ReportCodes;

namespace {

// A fixed period, user and department; the beginning date as a user may type it, unpadded.
Inputs fixedInputs()
{
    Inputs in;
    // The missing zeros matter. Where a row expects "2/5/2024" the text is passed on as typed, and
    // where it expects "02/05/2024" the date has been read and written out again. The end date is
    // already padded, so it looks the same either way and only the start date tells the two cases
    // apart.
    in.start = QStringLiteral("2/5/2024");
    in.end = QStringLiteral("02/29/2024");
    in.company = QStringLiteral("General Hospital");
    in.address = QStringLiteral("1 Main Street");
    in.revenue = QStringLiteral("XR");
    // Mixed case on purpose of the comparison: INCOME expects this upper-cased as "X-RAY SECTION",
    // while rows such as STATDOC expect it unchanged.
    in.section = QStringLiteral("X-Ray Section");
    in.form = QStringLiteral("XRAY");
    // The user code and the user name differ, so an expected list shows which of the two a report
    // takes: PROFFEES has "RAD01", STATGROUPED has "Rad One", and REQNORES has both.
    in.user = QStringLiteral("RAD01");
    in.userName = QStringLiteral("Rad One");
    in.subCode = QStringLiteral("2");
    in.patientType = QStringLiteral("I");
    in.revid = QStringLiteral("XR");
    // Stands for the choice made before the report runs. It ends the values of PENDINGRESULTS and
    // begins those of RADIOLOGISTPATIENTLIST; the per-user statistics test puts a role letter here
    // instead.
    in.selectedCode = QStringLiteral("DOC1");
    in.companyId = QStringLiteral("C01");
    in.radiologistId = QStringLiteral("R01");
    // A recognisable leftover, so a test can tell a title that was carried over from one that the
    // code set itself.
    in.previousTitle = QStringLiteral("Left by the last report");
    in.includeExamRequests = true;
    return in;
}

// Turns the enum into short text so that the table can hold it in a plain string column and a
// failed comparison prints something readable. The letters are the ones used in the "way" column,
// so a change here has to be made in the rows as well.
QString wayName(Way way)
{
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // here when a new Way is added. Until it gets a case, such a value falls through to the empty
    // string below, which matches no row of the table.
    switch (way) {
    case Way::OpenThenShow:
        return QStringLiteral("A");
    case Way::OpenAndPreview:
        return QStringLiteral("B");
    case Way::NamedModeless:
        return QStringLiteral("Named");
    case Way::RolePanel:
        return QStringLiteral("Panel");
    }
    return {};
}

// Flattens parameter values to text so that a whole list can be compared in one step, order and
// length included. The type is lost on the way: a boolean false and the string "false" both come
// out as "false", which is why two parameters are checked again as variants in
// preparationsAndOptionsOfTheCodes().
QStringList texts(const QVariantList &values)
{
    QStringList t;
    for (const QVariant &v : values)
        t << v.toString();
    return t;
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with its table by name: the one ending
// in _data runs first, then the test runs once for each row. If only one of a pair is renamed, the
// test loses its rows and QFETCH has nothing to fetch.
class TestReportCodes : public QObject
{
    Q_OBJECT

private slots:
    void everyCodeOpensItsTemplateWithItsValues_data();
    void everyCodeOpensItsTemplateWithItsValues();
    void codesAreComparedUpperCasedAndUntrimmed_data();
    void codesAreComparedUpperCasedAndUntrimmed();
    void preparationsAndOptionsOfTheCodes();
    void siteVariants();
    void logbookTitles_data();
    void logbookTitles();
    void namedReportsNameTheirFields();
    void turnAroundSummaryFillsItsTwoSubreports();
    void perUserStatisticsTakeTheRoleLetter();
    void aDateBoxThatHoldsNoDateFails();
};

// One row per report code, 70 in all, the same number that codes() must return. A new code
// therefore needs a row here and a higher count in codesAreComparedUpperCasedAndUntrimmed(). The
// values are listed in the order the template receives them, so swapping two of them is a change
// of behaviour and not of layout.
void TestReportCodes::everyCodeOpensItsTemplateWithItsValues_data()
{
    // Each row must stream its values in the order of these columns and with matching types. Plain
    // string literals are accepted for the QString columns, but the list has to be a QStringList.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("caption");
    // The fifth value is "BM" although the inputs carry "XR": this code sends a fixed section and
    // a fixed title. Its values are handed over by field name, and namedReportsNameTheirFields()
    // checks those names.
    QTest::newRow("BMDAUDIT") << "BMDAUDIT"
                              << "BMDAudit.rpt"
                              << QStringList { "General Hospital", "1 Main Street", "2/5/2024", "02/29/2024",
                                     "BM", "OSTEOPOROSIS Audit Report" }
                              << "Named"
                              << "Audit Report";
    QTest::newRow("MAMMO") << "MAMMO"
                           << "MammographyReport.rpt"
                           << QStringList { "General Hospital", "1 Main Street", "2/5/2024", "02/29/2024" }
                           << "Named"
                           << "Audit Report";
    // The blank at the start of " Audit Report" is part of the expected value. The comparison is
    // exact, so trimming it here or in the plan makes the row fail.
    QTest::newRow("AUDIT_MAMMO") << "AUDIT_MAMMO"
                                 << "RadioAudit_MM.rpt"
                                 << QStringList { "General Hospital", "1 Main Street", "2/5/2024",
                                        "02/29/2024", "XR", " Audit Report" }
                                 << "Named"
                                 << "Audit Report";
    QTest::newRow("AUDITROFA") << "AUDITROFA"
                               << "RadioAuditROFA.rpt"
                               << QStringList { "General Hospital", "1 Main Street", "2/5/2024", "02/29/2024",
                                      "XR", " Audit Report" }
                               << "Named"
                               << "Audit Report";
    QTest::newRow("INCOMEROFA") << "INCOMEROFA"
                                << "RadioIncomeReportROFA.rpt"
                                << QStringList { "General Hospital", "1 Main Street", "2/5/2024",
                                       "02/29/2024", "XR", "X-Ray Section" }
                                << "Named"
                                << "Income Report";
    // Here the section name comes third and upper-cased, ahead of the revenue code and the dates.
    // The caption holds two blanks between its words, and both are compared.
    QTest::newRow("INCOME") << "INCOME"
                            << "IncomeReport_Newer.rpt"
                            << QStringList { "General Hospital", "1 Main Street", "X-RAY SECTION", "XR",
                                   "2/5/2024", "02/29/2024" }
                            << "A"
                            << "Income  Report";
    // The start date typed as 2/5/2024 arrives as 02/05/2024, so this code reads the date boxes
    // instead of copying their text. It is also the row that carries the radiologist, "R01",
    // between the user and the "0".
    QTest::newRow("PROFFEES") << "PROFFEES"
                              << "DailyProfessionalFeesRevenuePatient.rpt"
                              << QStringList { "General Hospital", "1 Main Street", "RAD01", "R01", "0",
                                     "02/05/2024", "02/29/2024", "1" }
                              << "B"
                              << "Daily Summary of Professional Fees";
    QTest::newRow("UNPROFFEES") << "UNPROFFEES"
                                << "DailyUnsettledProfFees.rpt"
                                << QStringList { "General Hospital", "1 Main Street", "RAD01", "0",
                                       "02/05/2024", "02/29/2024", "XR" }
                                << "B"
                                << "Daily Summary of Unsettled Professional Fees";
    // Same values as UNPROFFEES but another template, and the caption is the one PROFFEES uses. A
    // caption therefore does not identify a report.
    QTest::newRow("DIAGNOSTICLOG") << "DIAGNOSTICLOG"
                                   << "DiagnosticLog.rpt"
                                   << QStringList { "General Hospital", "1 Main Street", "RAD01", "0",
                                          "02/05/2024", "02/29/2024", "XR" }
                                   << "B"
                                   << "Daily Summary of Professional Fees";
    // This code yields a plan with no template, values or caption, only the way "Panel". The
    // report itself comes from statisticalPerUser() once a role letter is known, as
    // perUserStatisticsTakeTheRoleLetter() shows.
    QTest::newRow("STATISTICALPERUSER") << "STATISTICALPERUSER"
                                        << "" << QStringList {} << "Panel"
                                        << "";
    QTest::newRow("STATISCALREPORTS") << "STATISCALREPORTS"
                                      << "Radiology_StatiscalReports.rpt"
                                      << QStringList { "General Hospital", "1 Main Street", "2",
                                             "X-Ray Section", "XR", "2/5/2024", "02/29/2024" }
                                      << "A"
                                      << "STATISTICAL REPORT";
    // The same seven values as STATISCALREPORTS, in the same order, but with the dates padded and
    // the way changed from A to B.
    QTest::newRow("OTHERSTATISCALREPORTS") << "OTHERSTATISCALREPORTS"
                                           << "Radiology_OtherStatiscalReports.rpt"
                                           << QStringList { "General Hospital", "1 Main Street", "2",
                                                  "X-Ray Section", "XR", "02/05/2024", "02/29/2024" }
                                           << "B"
                                           << "STATISCAL REPORT";
    QTest::newRow("EFFICIENCY") << "EFFICIENCY"
                                << "Radiology_efficiencyReport.rpt"
                                << QStringList { "General Hospital", "1 Main Street", "2", "X-Ray Section",
                                       "XR", "02/05/2024", "02/29/2024" }
                                << "B"
                                << "STATISCAL REPORT";
    QTest::newRow("STATISTICALMODALITY")
        << "STATISTICALMODALITY"
        << "Radiology_StatisticalReportPerModality.rpt"
        << QStringList { "General Hospital", "1 Main Street", "RAD01", "2/5/2024", "02/29/2024" } << "A"
        << "STATISTICAL SUMMARY REPORT";
    // The result when no site is set in the inputs. For the site "ZIRBEK" the same code gives
    // another template, value order, way and caption, which siteVariants() checks.
    QTest::newRow("STATREPORTPERCLASS")
        << "STATREPORTPERCLASS"
        << "StatisticalReport_perRoomClass.rpt"
        << QStringList { "2/5/2024", "02/29/2024", "General Hospital", "1 Main Street", "XR" } << "A"
        << "Statistical Report per room Report";
    QTest::newRow("STAT") << "STAT"
                          << "Report_inventory.rpt"
                          << QStringList { "General Hospital", "1 Main Street", "XR", "2/5/2024",
                                 "02/29/2024" }
                          << "A"
                          << "Inventory Report";
    QTest::newRow("STATDOC") << "STATDOC"
                             << "RadioStatDoc.rpt"
                             << QStringList { "General Hospital", "1 Main Street", "X-Ray Section", "XR",
                                    "2/5/2024", "02/29/2024" }
                             << "A"
                             << "Statistical Report by Referring Doctor";
    QTest::newRow("STATGROUPED") << "STATGROUPED"
                                 << "RadioStatisticalGrouped.rpt"
                                 << QStringList { "XR", "2/5/2024", "02/29/2024", "General Hospital",
                                        "1 Main Street", "Rad One" }
                                 << "B"
                                 << "Statistical Report";
    QTest::newRow("STATGROUPEDEXAMS")
        << "STATGROUPEDEXAMS"
        << "RadioStatisticalGroupedExams.rpt"
        << QStringList { "XR", "2/5/2024", "02/29/2024", "General Hospital", "1 Main Street", "Rad One" }
        << "B"
        << "Statistical Report";
    // Takes neither hospital nor address: the values are the two dates, the revenue code and the
    // user name.
    QTest::newRow("STATPARVISA") << "STATPARVISA"
                                 << "RadioStatParvisa.rpt"
                                 << QStringList { "2/5/2024", "02/29/2024", "XR", "Rad One" } << "B"
                                 << "Statistical Report (PARVISA)";
    // The code is given in lower case while the row keeps the upper-case name, so this row also
    // proves that a whole plan, not just the template name, is the same whatever the case.
    QTest::newRow("STATROFA") << "statrofa"
                              << "RadioStatROFA.rpt"
                              << QStringList { "XR", "2/5/2024", "02/29/2024", "General Hospital",
                                     "1 Main Street", "X-Ray Section" }
                              << "B"
                              << "Statistical Report";
    QTest::newRow("STATDOCROFA") << "STATDOCROFA"
                                 << "RadioStatDocROFA.rpt"
                                 << QStringList { "XR", "2/5/2024", "02/29/2024", "General Hospital",
                                        "1 Main Street", "X-Ray Section" }
                                 << "B"
                                 << "Statistical Report by Referring Doctor";
    // The address comes before the hospital here, the reverse of most rows. MONTHLY_MAMMO,
    // INCOME_MAMMO, INCOME_NEW, PF_REPORT and PF_REPORT_MAMMO share this order, so a value list
    // copied from another row will not fit.
    QTest::newRow("MONTHLY") << "MONTHLY"
                             << "ReportStatistical.rpt"
                             << QStringList { "2/5/2024", "02/29/2024", "XR", "1 Main Street",
                                    "General Hospital" }
                             << "B"
                             << "Statistical Report";
    QTest::newRow("MONTHLY_MAMMO") << "MONTHLY_MAMMO"
                                   << "ReportStatistical_Mammo.rpt"
                                   << QStringList { "2/5/2024", "02/29/2024", "XR", "1 Main Street",
                                          "General Hospital" }
                                   << "B"
                                   << "Statistical Report";
    // The month name is worked out from the period, and both fixed dates lie in February. The date
    // texts beside it stay as typed, so this code reads a date and still passes "2/5/2024" on
    // unchanged. A date that cannot be read makes it fail, as the last test shows.
    QTest::newRow("MONTH") << "MONTH"
                           << "XRMonth.rpt"
                           << QStringList { "February", "2/5/2024", "02/29/2024", "XR", "General Hospital",
                                  "1 Main Street", "RAD01" }
                           << "A"
                           << "Monthly Report";
    QTest::newRow("RESULTSCLASSIFICATION")
        << "RESULTSCLASSIFICATION"
        << "ResultType.rpt"
        << QStringList { "General Hospital", "1 Main Street", "RESULTS", "2/5/2024", "02/29/2024", "XR" }
        << "A"
        << "RESULTS";
    // The third value is the form name "XRAY" and not the revenue code "XR". This is also the one
    // code whose plan sets viewerOption.
    QTest::newRow("RESULTRELEASING") << "RESULTRELEASING"
                                     << "PrintReleasedResultLogsByUser.rpt"
                                     << QStringList { "General Hospital", "1 Main Street", "XRAY",
                                            "02/05/2024", "02/29/2024" }
                                     << "B"
                                     << "STATISCAL REPORT";
    // Lists only the main report's values. The two subreports get lists of their own, which
    // turnAroundSummaryFillsItsTwoSubreports() checks.
    QTest::newRow("TURN AROUND TIME - SUMMARY") << "TURN AROUND TIME - SUMMARY"
                                                << "Report_TurnAroundTime_Summary.rpt"
                                                << QStringList { "XR", "2/5/2024", "02/29/2024", "1",
                                                       "General Hospital", "1 Main Street", "X-Ray Section" }
                                                << "A"
                                                << "TURN AROUND TIME - SUMMARY";
    QTest::newRow("TURN AROUND TIME - DETAILED")
        << "TURN AROUND TIME - DETAILED"
        << "Report_TurnAroundTime_detailed.rpt"
        << QStringList { "XR", "2/5/2024", "02/29/2024", "1", "General Hospital", "1 Main Street" } << "A"
        << "TURN AROUND TIME - DETAILED";
    QTest::newRow("PROCEDURE") << "PROCEDURE"
                               << "RadioProcedure.rpt"
                               << QStringList { "General Hospital", "1 Main Street", "X-Ray Section", "XR",
                                      "2/5/2024", "02/29/2024" }
                               << "A"
                               << "Procedure Report";
    QTest::newRow("PATIENTCENSUS") << "PATIENTCENSUS"
                                   << "PatientCensus.rpt"
                                   << QStringList { "2/5/2024", "02/29/2024", "General Hospital",
                                          "1 Main Street", "PATIENT CENSUS", "XR" }
                                   << "A"
                                   << "PATIENT CENSUS";
    // The title is the section name followed by " Section Patient Census", so the section "X-Ray
    // Section" gives "X-Ray Section Section Patient Census".
    QTest::newRow("CENSUS") << "CENSUS"
                            << "Radiology_CensusReport.rpt"
                            << QStringList { "2/5/2024", "02/29/2024", "XR", "General Hospital",
                                   "1 Main Street", "X-Ray Section Section Patient Census" }
                            << "A"
                            << "Census Report";
    // The same ending as CENSUS without a section name in front, which is why the expected text
    // begins with a blank.
    QTest::newRow("CENSUSPERSECTION") << "CENSUSPERSECTION"
                                      << "Radiology_CensusReportPerSection.rpt"
                                      << QStringList { "2/5/2024", "02/29/2024", "XR", "General Hospital",
                                             "1 Main Street", " Section Patient Census" }
                                      << "A"
                                      << "Census Report";
    // The third and seventh values are empty but still have to be present. Values are matched by
    // position, so dropping the third would move the hospital and everything after it one place
    // forward.
    QTest::newRow("DAILY CENSUS REPORT") << "DAILY CENSUS REPORT"
                                         << "DailyCensus_TROX.rpt"
                                         << QStringList { "2/5/2024", "02/29/2024", "", "General Hospital",
                                                "1 Main Street", "DAILY CENSUS REPORT", "" }
                                         << "A"
                                         << "DAILY CENSUS REPORT";
    QTest::newRow("RAD-TECH ON CALL REPORT")
        << "RAD-TECH ON CALL REPORT"
        << "OnCallReports.rpt"
        << QStringList { "2/5/2024", "02/29/2024", "", "General Hospital", "1 Main Street",
               "Rad-Tech On-Call Report", "" }
        << "A"
        << "RAD-TECH ON CALL REPORT";
    // The title passed to the template is "PATIENT CENSUS" while the caption is "RESULTS"; the two
    // are set separately. The last value is the doctor picked before the report runs.
    QTest::newRow("PENDINGRESULTS") << "PENDINGRESULTS"
                                    << "PendingReaderReport.rpt"
                                    << QStringList { "General Hospital", "1 Main Street", "PATIENT CENSUS",
                                           "2/5/2024", "02/29/2024", "XR", "DOC1" }
                                    << "A"
                                    << "RESULTS";
    // Padded dates together with way A. STATGROUPED has typed dates with way B, so the date format
    // cannot be derived from the way and has to be settled for each code.
    QTest::newRow("RADIOLOGISTPATIENTLIST")
        << "RADIOLOGISTPATIENTLIST"
        << "RadiologistPatientList.rpt"
        << QStringList { "DOC1", "02/05/2024", "02/29/2024", "XR", "General Hospital", "1 Main Street" }
        << "A"
        << "Radiologist Patient List REPORT";
    // The start date appears in two forms: written out in the heading "As of February 05, 2024"
    // and as typed, "2/5/2024", further on. The heading keeps the zero of the day.
    QTest::newRow("REQNORES") << "REQNORES"
                              << "RadioCanceledRequests.rpt"
                              << QStringList { "Requests With No Results", "As of February 05, 2024",
                                     "General Hospital", "1 Main Street", "RAD01", "Rad One", "2/5/2024",
                                     "02/29/2024", "XR" }
                              << "A"
                              << "Doctors' Contribution Report";
    QTest::newRow("WEEKLYRADS") << "WEEKLYRADS"
                                << "RadioWeeklyRadiologists.rpt"
                                << QStringList { "General Hospital", "1 Main Street", " Radiologists Report",
                                       "XR", "2/5/2024", "02/29/2024", "I" }
                                << "A"
                                << "Audit Report";
    // The title depends on section and patient type: "XR" with "I" gives the in-patient text. The
    // other combinations are in logbookTitles_data().
    QTest::newRow("LOGBOOK") << "LOGBOOK"
                             << "LogbookReport.rpt"
                             << QStringList { "2/5/2024", "02/29/2024", "XR", "General Hospital",
                                    "1 Main Street", "X-Ray In Patient Logbook Report" }
                             << "A"
                             << "Logbook Report";
    // Shares its template with LOGBOOK but builds its title from the form name, "XRAY" plus "
    // Logbook Report", and adds the company and the patient type. These eight values become six
    // for two of the sites, see siteVariants().
    QTest::newRow("RADLOGBOOK") << "RADLOGBOOK"
                                << "LogbookReport.rpt"
                                << QStringList { "2/5/2024", "02/29/2024", "XR", "General Hospital",
                                       "1 Main Street", "XRAY Logbook Report", "C01", "I" }
                                << "A"
                                << "Logbook Report";
    QTest::newRow("AUDIT") << "AUDIT"
                           << "RadioAudit.rpt"
                           << QStringList { "General Hospital", "1 Main Street", " Audit Report", "XR",
                                  "2/5/2024", "02/29/2024" }
                           << "A"
                           << "Audit Report";
    QTest::newRow("ADJUSTMENT") << "ADJUSTMENT"
                                << "CancellationReport.rpt"
                                << QStringList { "2/5/2024", "02/29/2024", "General Hospital",
                                       "1 Main Street", " Adjustment Report", "XR" }
                                << "A"
                                << "Cancellation Report";
    // The first value separates the two assessment lists: "1" for the paid one and "X" for the
    // unpaid one below. The remaining values are the same.
    QTest::newRow("PAIDASSESSMENT") << "PAIDASSESSMENT"
                                    << "ReportAssessmentPaid.rpt"
                                    << QStringList { "1", "2/5/2024", "02/29/2024", "XR", "General Hospital",
                                           "1 Main Street" }
                                    << "A"
                                    << "LIST OF ASSESSMENTS";
    QTest::newRow("UNPAIDASSESSMENT")
        << "UNPAIDASSESSMENT"
        << "ReportAssessmentUnPaid.rpt"
        << QStringList { "X", "2/5/2024", "02/29/2024", "XR", "General Hospital", "1 Main Street" } << "A"
        << "LIST OF ASSESSMENTS";
    QTest::newRow("INCOME_MAMMO") << "INCOME_MAMMO"
                                  << "ReportIncome_Mammo.rpt"
                                  << QStringList { "2/5/2024", "02/29/2024", "XR", "1 Main Street",
                                         "General Hospital" }
                                  << "B"
                                  << "Income Report";
    QTest::newRow("INCOME_NEW") << "INCOME_NEW"
                                << "ReportIncome.rpt"
                                << QStringList { "2/5/2024", "02/29/2024", "XR", "1 Main Street",
                                       "General Hospital" }
                                << "B"
                                << "Statistical Report";
    QTest::newRow("PF_REPORT") << "PF_REPORT"
                               << "ReportRadioPF.rpt"
                               << QStringList { "2/5/2024", "02/29/2024", "XR", "1 Main Street",
                                      "General Hospital" }
                               << "B"
                               << "PF Report";
    QTest::newRow("PF_REPORT_MAMMO") << "PF_REPORT_MAMMO"
                                     << "ReportRadioPF_Mammo.rpt"
                                     << QStringList { "2/5/2024", "02/29/2024", "XR", "1 Main Street",
                                            "General Hospital" }
                                     << "B"
                                     << "PF Report";
    // Receives the period and nothing else, so the list must stay at two values.
    QTest::newRow("PROFESSIONAL") << "PROFESSIONAL"
                                  << "RadioProfessionalServicesROFA.rpt"
                                  << QStringList { "2/5/2024", "02/29/2024" } << "B"
                                  << "Professional Services";
    QTest::newRow("GROSSINCOME") << "GROSSINCOME"
                                 << "RadioGrossIncomeROFA.rpt"
                                 << QStringList { "2/5/2024", "02/29/2024", "Rad One" } << "B"
                                 << "Gross Income Report";
    // Both date values are the start date, padded. The end date 02/29/2024 does not appear, and
    // the same holds for DOCTORCONTRIBUTION.
    QTest::newRow("DAILYSUMMARY_OPD") << "DAILYSUMMARY_OPD"
                                      << "RadioDailyChargesOPD.rpt"
                                      << QStringList { "02/05/2024", "02/05/2024", "XR", "General Hospital",
                                             "1 Main Street", "X-Ray Section", "Rad One" }
                                      << "B"
                                      << "List of Discharge Notices";
    QTest::newRow("COMMISSION_TD") << "COMMISSION_TD"
                                   << "DoctorsCommisionReport.rpt"
                                   << QStringList { "2/5/2024", "02/29/2024", "XR", "General Hospital",
                                          "1 Main Street", "Rad One" }
                                   << "A"
                                   << "Monthly Commission Census of Doctors";
    QTest::newRow("COMMISSION_PD") << "COMMISSION_PD"
                                   << "DoctorsCommisionPaid.rpt"
                                   << QStringList { "2/5/2024", "02/29/2024", "XR", "General Hospital",
                                          "1 Main Street", "Rad One" }
                                   << "A"
                                   << "Monthly Commission Census of Doctors";
    // The fourth value is the fixed text "RADIOLOGY DEPARTMENT" and not the section from the
    // inputs. The three other ultrasound commission templates and FILMINVENT also receive it.
    QTest::newRow("US_COMMISSION") << "US_COMMISSION"
                                   << "UltrasoundProfessionalFeeReport.rpt"
                                   << QStringList { "2/5/2024", "02/29/2024", "General Hospital",
                                          "RADIOLOGY DEPARTMENT" }
                                   << "A"
                                   << "Monthly Commission Census of Doctors";
    QTest::newRow("US_PAIDCOMMISSION")
        << "US_PAIDCOMMISSION"
        << "UltrasoundProfessionalFeeReportPaid.rpt"
        << QStringList { "2/5/2024", "02/29/2024", "General Hospital", "RADIOLOGY DEPARTMENT" } << "A"
        << "Monthly Commission Census of Doctors";
    QTest::newRow("US_UNPAIDCOMMISSION")
        << "US_UNPAIDCOMMISSION"
        << "UltrasoundProfessionalFeeReportUnpaid.rpt"
        << QStringList { "2/5/2024", "02/29/2024", "General Hospital", "RADIOLOGY DEPARTMENT" } << "A"
        << "Monthly Commission Census of Doctors";
    // The second value is a boolean in the plan and shows as "false" only because texts() turns it
    // into a string. Its type is checked in preparationsAndOptionsOfTheCodes().
    QTest::newRow("WOMEN_COMMISSION")
        << "WOMEN_COMMISSION"
        << "UltrasoundProfessionalFeeReportWomenCentre.rpt"
        << QStringList { "Monthly Commission Census of Doctors", "false", "2/5/2024", "02/29/2024",
               "General Hospital", "RADIOLOGY DEPARTMENT" }
        << "A"
        << "Monthly Commission Census of Doctors";
    QTest::newRow("DOCCONTRIBUTION") << "DOCCONTRIBUTION"
                                     << "Report_DoctorsContribution.rpt"
                                     << QStringList { "General Hospital", "1 Main Street", "2/5/2024",
                                            "02/29/2024", "XR" }
                                     << "A"
                                     << "Doctors Contribution";
    QTest::newRow("DOCCONTRIBUTIONBYPROC")
        << "DOCCONTRIBUTIONBYPROC"
        << "Report_DoctorsContribution_ByProcedure.rpt"
        << QStringList { "General Hospital", "1 Main Street", "2/5/2024", "02/29/2024", "XR" } << "A"
        << "Doctors Contribution";
    QTest::newRow("DOCCONTRIBUTIONBYGENDER")
        << "DOCCONTRIBUTIONBYGENDER"
        << "Report_DoctorsContribution_ByGender.rpt"
        << QStringList { "General Hospital", "1 Main Street", "2/5/2024", "02/29/2024", "XR" } << "A"
        << "Doctors Contribution By Gender";
    QTest::newRow("DOCCONTRIBUTIONBYDATE")
        << "DOCCONTRIBUTIONBYDATE"
        << "Report_DoctorsContribution_ByDate.rpt"
        << QStringList { "General Hospital", "1 Main Street", "2/5/2024", "02/29/2024", "XR" } << "A"
        << "Doctors Contribution By Date";
    QTest::newRow("BYSPECIALTY") << "BYSPECIALTY"
                                 << "Report_DoctorsContribution_Specialty.rpt"
                                 << QStringList { "General Hospital", "1 Main Street", "2/5/2024",
                                        "02/29/2024", "XR" }
                                 << "A"
                                 << "Doctors Contribution By Specialty";
    QTest::newRow("SUMMARY") << "SUMMARY"
                             << "Report_DoctorsContribution_SUMMARY.rpt"
                             << QStringList { "General Hospital", "1 Main Street", "2/5/2024", "02/29/2024",
                                    "XR" }
                             << "A"
                             << "Doctors Contribution";
    // The dates and the revenue code come first here, while the contribution reports from
    // DOCCONTRIBUTION to SUMMARY begin with hospital and address.
    QTest::newRow("TOPDOCHMO") << "TOPDOCHMO"
                               << "Report_DoctorsContribution_HMOType.rpt"
                               << QStringList { "2/5/2024", "02/29/2024", "XR", "General Hospital",
                                      "1 Main Street" }
                               << "A"
                               << "Doctors' Contribution Report";
    QTest::newRow("DOCTORCONTRIBUTION") << "DOCTORCONTRIBUTION"
                                        << "DoctorsContribution_NoHeadingROFA.rpt"
                                        << QStringList { "02/05/2024", "02/05/2024", "XR", "General Hospital",
                                               "1 Main Street", "X-Ray Section" }
                                        << "B"
                                        << "Doctor's Contribution Report";
    QTest::newRow("FILMINVENT") << "FILMINVENT"
                                << "FilmInventory.rpt"
                                << QStringList { "2/5/2024", "02/29/2024", "1 Main Street",
                                       "General Hospital", "RADIOLOGY DEPARTMENT", "XR" }
                                << "A"
                                << "Film Inventory Report";
    // The title comes first and a boolean second, as with WOMEN_COMMISSION, but the list ends with
    // the real address and not with a fixed department.
    QTest::newRow("FILMWASTE") << "FILMWASTE"
                               << "RadioSpoilageReport.rpt"
                               << QStringList { "Spoilage Report", "false", "2/5/2024", "02/29/2024",
                                      "General Hospital", "1 Main Street" }
                               << "A"
                               << "Spoilage Report";
    // The period is split: the start date is the first value and the end date the last, with the
    // names and the revenue code between them.
    QTest::newRow("XRAY-FILM") << "XRAY-FILM"
                               << "RadioDailyFilm.rpt"
                               << QStringList { "02/05/2024", "General Hospital", "1 Main Street", "Rad One",
                                      "XR", "02/29/2024" }
                               << "A"
                               << "Radio Daily Film";
    QTest::newRow("XRAY-WASTE") << "XRAY-WASTE"
                                << "RadioDaily.rpt"
                                << QStringList { "XRAY-FILM WASTAGE REPORT", "As of February 05, 2024",
                                       "General Hospital", "1 Main Street", "RAD01", "Rad One" }
                                << "A"
                                << "Daily Report";
}

// Runs once for each row: asks for the plan with the unchanged fixed inputs and compares it with
// the row field by field. A failed check leaves the function at once, so the first difference is
// the one reported for that row.
void TestReportCodes::everyCodeOpensItsTemplateWithItsValues()
{
    QFETCH(QString, code);
    QFETCH(QString, templateName);
    QFETCH(QStringList, values);
    QFETCH(QString, way);
    QFETCH(QString, caption);
    const std::optional<Plan> p = plan(code, fixedInputs());
    // Has to stand before the first use of p. An unknown code gives an empty optional, and the
    // check returns from the test before anything reads through it.
    QVERIFY(p);
    QCOMPARE(p->templateName, templateName);
    QCOMPARE(texts(p->parameters), values);
    QCOMPARE(wayName(p->way), way);
    QCOMPARE(p->caption, caption);
    // Compared in upper case because the spelling differs between codes: some plans hold
    // "Radiology". The codes that must keep that spelling are checked exactly in
    // preparationsAndOptionsOfTheCodes().
    QCOMPARE(p->database.toUpper(), QStringLiteral("RADIOLOGY"));
}

// An empty template name in a row means that no plan is expected for that code.
void TestReportCodes::codesAreComparedUpperCasedAndUntrimmed_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("templateName");
    QTest::newRow("lower case") << "statrofa"
                                << "RadioStatROFA.rpt";
    QTest::newRow("mixed case") << "RadiologistPatientList"
                                << "RadiologistPatientList.rpt";
    // Case is ignored but blanks are not: "statrofa" finds its report, while " STATROFA" and
    // "STATROFA " find none. Trimming the code inside plan() would make these two rows fail.
    QTest::newRow("leading blank") << " STATROFA"
                                   << "";
    QTest::newRow("trailing blank") << "STATROFA "
                                    << "";
    // Looks like the other statistical codes but has no plan, so it must not be added to the list
    // by analogy.
    QTest::newRow("pay and charity") << "STATISTICALPAYCHARITY"
                                     << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestReportCodes::codesAreComparedUpperCasedAndUntrimmed()
{
    QFETCH(QString, code);
    QFETCH(QString, templateName);
    const std::optional<Plan> p = plan(code, fixedInputs());
    // An empty optional is turned into a null string, which Qt treats as equal to the "" in the
    // table. STATISTICALPERUSER also has an empty template name but does have a plan, so in this
    // table it could not be told from an unknown code.
    QCOMPARE(p ? p->templateName : QString(), templateName);
    // Guards the number of known codes. Adding or removing one makes this fail as a reminder to
    // change the large table too.
    QCOMPARE(codes().size(), 70);
}

// Walks through all known codes to check the settings that the large table leaves out. Going
// through codes() also proves the negative side: a code not named here must need no preparation
// and must have both options off.
void TestReportCodes::preparationsAndOptionsOfTheCodes()
{
    const Inputs in = fixedInputs();
    // The six codes that need something done before the report opens, such as a pick or a working
    // table. A code that gains a preparation must be entered here, since the loop below expects
    // None for the rest.
    const QList<std::pair<QString, Preparation>> prepared { { "PENDINGRESULTS", Preparation::DoctorPick },
        { "RADIOLOGISTPATIENTLIST", Preparation::RadiologistPick },
        { "PROFFEES", Preparation::RadiologistCheck }, { "RADLOGBOOK", Preparation::PatientKind },
        { "XRAY-WASTE", Preparation::WorkingTable }, { "REQNORES", Preparation::WorkingTable } };
    for (const QString &code : codes()) {
        Preparation expected = Preparation::None;
        for (const auto &[c, prep] : prepared)
            if (c == code)
                expected = prep;
        // The plan is read without a check first, which relies on codes() listing only codes that
        // plan() accepts. The failure message does not name the code, so the loop variable has to
        // be looked up in a debugger or printed.
        QCOMPARE(plan(code, in)->preparation, expected);
        // Comparing with the result of the test on the code covers both directions: the option
        // must be on for RESULTRELEASING and off for the other codes. The next check does the same
        // for GROSSINCOME.
        QCOMPARE(plan(code, in)->viewerOption, code == QLatin1String("RESULTRELEASING"));
        QCOMPARE(plan(code, in)->openerChecksTemplate, code == QLatin1String("GROSSINCOME"));
    }
    // The exact spelling is checked here because the large table compares database names in upper
    // case and would let "RADIOLOGY" pass for these codes.
    for (const char *code : { "MONTHLY", "INCOME_MAMMO", "US_COMMISSION", "WOMEN_COMMISSION" })
        QCOMPARE(plan(QLatin1String(code), in)->database, QStringLiteral("Radiology"));
    // Asks for the type itself, since the text "false" in the table would also match a string
    // parameter. Index 1 is the value right after the title.
    QCOMPARE(plan(QStringLiteral("WOMEN_COMMISSION"), in)->parameters.at(1).typeId(), int(QMetaType::Bool));
    QCOMPARE(plan(QStringLiteral("FILMWASTE"), in)->parameters.at(1), QVariant(false));
    // Reports that set no title leave the last one as it was.
    QCOMPARE(plan(QStringLiteral("STAT"), in)->title, in.previousTitle);
    // The opposite case to STAT: this code sets its own title, leading blank included, and the
    // leftover from the inputs is gone.
    QCOMPARE(plan(QStringLiteral("AUDIT"), in)->title, QStringLiteral(" Audit Report"));
}

// Checks the two codes whose plan depends on the site. The same inputs are changed step by step,
// so each check holds for the site that was assigned last before it.
void TestReportCodes::siteVariants()
{
    Inputs in = fixedInputs();
    // Both sites drop RADLOGBOOK from eight values to six; with "ROFA" at the end of this test it
    // has eight again.
    for (const char *site : { "BQA", "ZIRBEK" }) {
        in.site = QLatin1String(site);
        QCOMPARE(plan(QStringLiteral("RADLOGBOOK"), in)->parameters.size(), 6);
    }
    // The loop already ends on this site. Setting it again keeps the checks below right if the
    // list above is reordered or extended.
    in.site = QStringLiteral("ZIRBEK");
    const Plan zirbek = *plan(QStringLiteral("STATREPORTPERCLASS"), in);
    QCOMPARE(zirbek.templateName, QStringLiteral("RadioStatisticalNew.rpt"));
    // The revenue code moves from last place to third compared with the ordinary
    // STATREPORTPERCLASS row, in step with the other template. Template and value order have to
    // change together.
    QCOMPARE(texts(zirbek.parameters),
        QStringList({ "2/5/2024", "02/29/2024", "XR", "General Hospital", "1 Main Street" }));
    QCOMPARE(wayName(zirbek.way), QStringLiteral("B"));
    QCOMPARE(zirbek.caption, QStringLiteral("Statistical Report"));
    // For this site the plan asks for silence when the template is missing. The check for "ROFA"
    // below proves that the flag belongs to the site's variant and not to the code.
    QVERIFY(zirbek.silentWhenMissing);
    in.site = QStringLiteral("ROFA");
    QVERIFY(!plan(QStringLiteral("STATREPORTPERCLASS"), in)->silentWhenMissing);
    QCOMPARE(plan(QStringLiteral("RADLOGBOOK"), in)->parameters.size(), 8);
}

// Covers the title rule of LOGBOOK: the section chooses the first words and the patient type the
// rest, and a section without words of its own falls back to the form name.
void TestReportCodes::logbookTitles_data()
{
    QTest::addColumn<QString>("revid");
    QTest::addColumn<QString>("patientType");
    QTest::addColumn<QString>("title");
    QTest::newRow("x-ray in") << "XR"
                              << "I"
                              << "X-Ray In Patient Logbook Report";
    // The out-patient titles have two blanks before "Out" and the in-patient titles one before
    // "In". The comparison is exact, so both blanks must stay.
    QTest::newRow("x-ray out") << "XR"
                               << "O"
                               << "X-Ray  Out Patient Logbook Report";
    QTest::newRow("ct in") << "CT"
                           << "I"
                           << "CT-Scan In Patient Logbook Report";
    // Only "I" leads to the in-patient title. "O", "A" and the empty string in these rows all give
    // the out-patient one, so an unset patient type counts as out-patient.
    QTest::newRow("ct both") << "CT"
                             << "A"
                             << "CT-Scan  Out Patient Logbook Report";
    QTest::newRow("ultrasound in") << "US"
                                   << "I"
                                   << "Ultrasound In Patient Logbook Report";
    QTest::newRow("ultrasound out") << "US"
                                    << ""
                                    << "Ultrasound  Out Patient Logbook Report";
    // Unlike report codes, the section is compared with its case: "xr" is not taken for "XR" and
    // gets the form name "XRAY" followed by " Logbook Report", just as the unlisted section "MR"
    // does.
    QTest::newRow("lower-case section") << "xr"
                                        << "I"
                                        << "XRAY Logbook Report";
    QTest::newRow("another section") << "MR"
                                     << "I"
                                     << "XRAY Logbook Report";
}

// Another section's logbook is titled by the department, never by the report that ran last.
void TestReportCodes::logbookTitles()
{
    QFETCH(QString, revid);
    QFETCH(QString, patientType);
    QFETCH(QString, title);
    Inputs in = fixedInputs();
    in.revid = revid;
    in.patientType = patientType;
    // Set to the title of another report so that a plan which merely kept the old title would be
    // caught, above all in the two rows that fall back to the form name.
    in.previousTitle = QStringLiteral(" Audit Report");
    const Plan p = *plan(QStringLiteral("LOGBOOK"), in);
    QCOMPARE(p.title, title);
    // The title is used twice, as the plan's own title and as the sixth parameter, and the two
    // must not drift apart. Index 5 matches the last value of the LOGBOOK row.
    QCOMPARE(p.parameters.at(5).toString(), title);
}

// For reports opened the "Named" way each value is matched to a field of the template by name.
// Names and values are parallel lists: the six names of BMDAUDIT go with its six values in the
// large table, so reordering one means reordering the other.
void TestReportCodes::namedReportsNameTheirFields()
{
    const Inputs in = fixedInputs();
    const QStringList audit { "Hospital", "Address", "@FirstDay", "@LastDay", "@RevenueID", "Title" };
    QCOMPARE(plan(QStringLiteral("BMDAUDIT"), in)->parameterNames, audit);
    QCOMPARE(plan(QStringLiteral("AUDIT_MAMMO"), in)->parameterNames, audit);
    QCOMPARE(plan(QStringLiteral("AUDITROFA"), in)->parameterNames, audit);
    // Two names shorter than the other audit reports, because this one takes neither a revenue
    // code nor a title.
    QCOMPARE(plan(QStringLiteral("MAMMO"), in)->parameterNames,
        QStringList({ "Hospital", "Address", "@FirstDay", "@LastDay" }));
    // The date fields are called @StartDate and @EndDate here, not @FirstDay and @LastDay, and the
    // last field is Department. The list for the audit reports cannot be reused.
    QCOMPARE(plan(QStringLiteral("INCOMEROFA"), in)->parameterNames,
        QStringList({ "Hospital", "Address", "@StartDate", "@EndDate", "@RevenueID", "Department" }));
    // AUDIT is opened way A and passes its values by position, so its list of names must stay
    // empty.
    QVERIFY(plan(QStringLiteral("AUDIT"), in)->parameterNames.isEmpty());
}

// The summary embeds two further reports that need values of their own; the detailed report has
// none. Name and order of the two are both fixed here.
void TestReportCodes::turnAroundSummaryFillsItsTwoSubreports()
{
    const Plan p = *plan(QStringLiteral("TURN AROUND TIME - SUMMARY"), fixedInputs());
    QCOMPARE(p.subreports.size(), 2);
    QCOMPARE(p.subreports.at(0).name, QStringLiteral("Report_TurnAroundTime_Late.rpt"));
    QCOMPARE(p.subreports.at(1).name, QStringLiteral("Report_TurnAroundTime_OnTime.rpt"));
    // Each subreport gets the first four values of the main report: revenue code, both dates as
    // typed and the "1". Hospital, address and section go to the main report only.
    for (const Subreport &s : p.subreports)
        QCOMPARE(texts(s.parameters), QStringList({ "XR", "2/5/2024", "02/29/2024", "1" }));
    QVERIFY(plan(QStringLiteral("TURN AROUND TIME - DETAILED"), fixedInputs())->subreports.isEmpty());
}

// Calls statisticalPerUser() directly, because plan() answers this code only with the panel and no
// template. The function returns a plain Plan, so there is no empty result to check for.
void TestReportCodes::perUserStatisticsTakeTheRoleLetter()
{
    Inputs in = fixedInputs();
    // Replaces the doctor code of the fixed inputs; the letter must come back as the last of the
    // six values.
    in.selectedCode = QStringLiteral("D");
    const Plan p = statisticalPerUser(in);
    QCOMPARE(p.templateName, QStringLiteral("StatisticalSummaryPerUser.rpt"));
    QCOMPARE(texts(p.parameters),
        QStringList({ "General Hospital", "1 Main Street", "RESULTS", "2/5/2024", "02/29/2024", "D" }));
    QCOMPARE(wayName(p.way), QStringLiteral("A"));
    QCOMPARE(p.caption, QStringLiteral("RESULTS"));
}

// Shows that a bad date matters only to codes that read it as a date. Codes that copy the text
// pass it on as it stands.
void TestReportCodes::aDateBoxThatHoldsNoDateFails()
{
    Inputs in = fixedInputs();
    // Has the shape of a date, but February has no 30th, so it tests the calendar and not just the
    // format.
    in.end = QStringLiteral("02/30/2024");
    // MONTH needs a real date for the month name, so the failure comes as an exception and not as
    // an empty plan. Callers of plan() have to be ready for both.
    QVERIFY_THROWS_EXCEPTION(RadError, plan(QStringLiteral("MONTH"), in));
    // STAT takes the same inputs without complaint. Index 4 is its end date, handed on exactly as
    // typed.
    QCOMPARE(texts(plan(QStringLiteral("STAT"), in)->parameters).at(4), QStringLiteral("02/30/2024"));
}

// Starts the tests without a graphical application, so they run on machines with no display. The
// generated moc code has to be included after the class because the class is declared in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestReportCodes)
#include "tst_reportcodes.moc"
