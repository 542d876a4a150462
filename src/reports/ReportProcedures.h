#pragma once

#include "ReportPrinter.h"
#include "ReportState.h"

#include <QString>
#include <QVariantList>

class QWidget;

// The shared report procedures. A template path is ReportFiles::templatePath(<file name>);
// the file in Reports/customised wins over the one in Reports. A database name is one of the
// hospital's nine; every table of the template is read from it. Parameters go to the
// template's parameter fields by position: surplus values are ignored, fields beyond the
// list get none.
namespace ModFunc {

// Opens the template as gCurrentReport with the values as given. A missing template is
// reported ("<file> not exists. Please contact IT Department."); any other failure is shown as
// an error and leaves gReportOpened False.
void OpenReport(const QString &templatePath, const QString &database, const QVariantList &parameters);

// Opens as OpenReport does for a caller that tells a failure in its own words: a missing template
// is reported and gives False, any other failure is thrown.
bool OpenReportOrThrow(const QString &templatePath, const QString &database, const QVariantList &parameters);

// Fills a sub-report of gCurrentReport: the institution's name as its first heading, its
// tables on `database`, its parameters as given. Does nothing when no report is open; an
// unknown sub-report name reaches the caller.
void PrepareSubreport(const QString &name, const QString &database, const QVariantList &parameters);

// Prints (a number of copies, no dialog) or shows gCurrentReport in a new report window, then
// releases it. Does nothing when the last open failed. A direct print of "VIEWRESULTONLY" is
// refused. Failures of the report reach the caller. A "PRINTRESULT" window marks the release in
// `resultTable` and writes its audit row with `form`, the result's own section's, whatever section
// is current when it prints; empty, the current section's. Any other window's print follows its page
// as `follow` says (whose pages they are, and the caller's step once they printed).
void ShowReport(bool viewerOption, const QString &caption, bool directPrint, qint16 copies,
    const QString &reportType, const QString &unused, const QString &requestNum, const QString &hospNum,
    const QString &idNum, const QString &resultTable = {}, const QString &form = {},
    const ReportPrinter::Follow &follow = {});

// Shows gCurrentReport in a new report window that stays open beside the program (it deletes
// itself when closed) and releases the report. Nothing when no report is open. Failures of the
// report reach the caller.
void ShowReportModeless(const QString &caption, bool viewerOption, QWidget *parent = nullptr);

// Opens with the institution's name and address as headings and dates turned from
// month/day/year text into dates, and prints one copy at once. The report stays in
// gCurrentReport. A failure is shown with the parameter at hand.
void OpenAndPrintReport(const QString &templatePath, const QString &database, const QVariantList &parameters);

// Opens as OpenAndPrintReport does and shows the report in a new report window, whose print follows
// its page as `follow` says; then releases it. Any failure is shown as an error.
void OpenAndPreviewReport(const QString &database, const QString &templatePath, const QString &caption,
    bool viewerOption, const QVariantList &parameters, const ReportPrinter::Follow &follow = {});

} // namespace ModFunc
