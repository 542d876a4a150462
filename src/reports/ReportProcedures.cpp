/*
 * Opens report templates, binds them to a database and parameter values, and previews or prints
 * them. Two globals carry the state between calls: gCurrentReport holds the report, and
 * gReportOpened tells whether the last opening worked. The stepwise path is OpenReport or
 * OpenReportOrThrow, then PrepareSubreport for each sub-report, then ShowReport; these later steps
 * do nothing when the opening failed. OpenAndPrintReport and OpenAndPreviewReport do it all in one
 * call, and they alone put the company headings on the main report and add values as dates.
 */
#include "ReportProcedures.h"

#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "Report.h"
#include "ReportDocument.h"
#include "ReportFiles.h"
#include "ReportPrinter.h"
#include "ReportViewer.h"
#include "Ui.h"
#include "UserAction.h"
#include "frmReport.h"

namespace {

// The template to open, or an empty text after telling the user it is missing.
QString resolved(const QString &templatePath)
{
    const QString name = ReportFiles::nameInReports(templatePath);
    const QString file = ReportFiles::resolve(name);
    // Callers take the empty text as already told and add no message of their own.
    if (file.isEmpty())
        Ui::MsgBox(name + QStringLiteral(" not exists. Please contact IT Department."), Ui::Critical,
            Ui::appTitle());
    return file;
}

// Gives the parameter fields the list's values in order, as far as both go. `reached` follows
// the field being set, for the failure message of the one-call print.
void setParameters(Report &report, const QVariantList &values, bool convertDates, int *reached = nullptr)
{
    // Matching is by position, not by name: with three fields and two values the third field stays
    // unset, and values beyond the last field are ignored.
    int i = 0;
    for (ReportParameter &field : report.ParameterFields()) {
        if (i >= values.size())
            break;
        // Recorded before the value is added, so a field that refuses its value leaves its own
        // index here. The index stays below values.size().
        if (reached)
            *reached = i;
        if (convertDates)
            field.AddCurrentValueAsDate(values.at(i));
        else
            field.AddCurrentValue(values.at(i));
        ++i;
    }
}

void repoint(Report &report, const QString &database)
{
    for (ReportTable &table : report.Tables())
        ModFunc::RepointReportTable(table, database);
}

// Opens the template as gCurrentReport and binds it.
void openAndBind(const QString &file, const QString &database, const QVariantList &values, bool oneCall,
    int *reached = nullptr)
{
    // The previous report goes first, so a template that fails to open leaves gCurrentReport empty
    // and not holding the old report.
    gCurrentReport.reset();
    gCurrentReport = Report::open(file);
    if (oneCall) {
        gCurrentReport->setHeading(0, G().gCompanyName);
        gCurrentReport->setHeading(1, G().gCompanyAddress);
    }
    repoint(*gCurrentReport, database);
    setParameters(*gCurrentReport, values, oneCall, reached);
}

void preview(frmReport &window, const QString &caption, bool viewerOption)
{
    window.setWindowTitle(caption);
    window.crvReport()->setDisplayGroupTree(viewerOption);
    window.crvReport()->setReportSource(gCurrentReport.get());
    window.crvReport()->ViewReport();
}

// Opens and binds a template. A missing template or a failure (a template that cannot be read,
// a database that cannot, a lost connection) is told, and leaves gReportOpened False.
bool openTelling(
    const QString &templatePath, const QString &database, const QVariantList &parameters, bool headings)
{
    gReportOpened = true;
    const QString file = resolved(templatePath);
    if (!file.isEmpty()) {
        try {
            openAndBind(file, database, parameters, headings);
            return true;
        } catch (const RadError &e) {
            UserAction::showError(e);
        }
    }
    // After a failed binding gCurrentReport may still hold a partly bound report; this flag is
    // what keeps PrepareSubreport and ShowReport off it.
    gReportOpened = false;
    return false;
}

} // namespace

namespace ModFunc {

void OpenReport(const QString &templatePath, const QString &database, const QVariantList &parameters)
{
    openTelling(templatePath, database, parameters, false);
}

bool OpenReportOrThrow(const QString &templatePath, const QString &database, const QVariantList &parameters)
{
    // Lowered first, so that a RadError from openAndBind leaves it False on its way to the caller.
    // A missing template is told and returned as false, not thrown.
    gReportOpened = false;
    const QString file = resolved(templatePath);
    if (file.isEmpty())
        return false;
    openAndBind(file, database, parameters, false);
    gReportOpened = true;
    return true;
}

void PrepareSubreport(const QString &name, const QString &database, const QVariantList &parameters)
{
    if (!gReportOpened || !gCurrentReport)
        return;
    Report &sub = gCurrentReport->OpenSubreport(name);
    // A sub-report gets the company name only, and its values go in without date conversion.
    sub.setHeading(0, G().gCompanyName);
    repoint(sub, database);
    setParameters(sub, parameters, false);
}

void ShowReport(bool viewerOption, const QString &caption, bool directPrint, qint16 copies,
    const QString &reportType, const QString &, const QString &requestNum, const QString &hospNum,
    const QString &idNum, const QString &resultTable, const QString &form,
    const ReportPrinter::Follow &follow)
{
    if (!gReportOpened || !gCurrentReport)
        return;
    // A page printed at once is named in the news by its request, as its preview's print is.
    ReportPrinter::Follow named = follow;
    if (named.of.isEmpty() && !requestNum.trimmed().isEmpty())
        named.of = ReportPrinter::ofRequest(requestNum, hospNum);
    if (directPrint) {
        // This type bars only the direct print; a preview goes on, with the type handed to the
        // window.
        if (reportType == QLatin1String("VIEWRESULTONLY")) {
            Ui::MsgBox(
                QStringLiteral("Direct Printing Cancelled. (No Access)"), Ui::Information, Ui::appTitle());
            return;
        }
        // PrintOut gets rendered pages, not the report, so the report can be released once it
        // returns. A RadError from render is not caught here and reaches the caller.
        ReportPrinter::PrintOut(gCurrentReport->render(CurrentConnection()), copies, named);
        gCurrentReport.reset();
        return;
    }
    frmReport window;
    window.TypeReport = reportType;
    window.Form_Load();
    preview(window, caption, viewerOption);
    // The viewer gets the caller's follow unchanged, without the request text added above, and
    // receives the request and hospital numbers separately.
    window.crvReport()->setFollow(follow);
    window.Requestnum = requestNum;
    window.HospNum = hospNum;
    window.REsultTable = resultTable.isEmpty() ? G().gResultTableName : resultTable;
    window.UserID = G().gCurrentUser ? G().gCurrentUser->employeecode() : QString();
    window.Form = form.isEmpty() ? G().gSectionForm : form;
    window.IdNum = idNum;
    Ui::ShowModal(&window);
    gCurrentReport.reset();
}

void ShowReportModeless(const QString &caption, bool viewerOption, QWidget *parent)
{
    if (!gCurrentReport)
        return;
    auto *window = new frmReport(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->Form_Load();
    try {
        preview(*window, caption, viewerOption);
    } catch (const RadError &) {
        // The window was not shown yet, so no close will delete it.
        delete window;
        gCurrentReport.reset();
        throw;
    }
    // The window stays open after the report is released below, so it must stop pointing at it
    // first.
    window->crvReport()->setReportSource(nullptr);
    window->UserID = G().gCurrentUser ? G().gCurrentUser->employeecode() : QString();
    window->Form = G().gSectionForm;
    window->show();
    gCurrentReport.reset();
}

void OpenAndPrintReport(const QString &templatePath, const QString &database, const QVariantList &parameters)
{
    gReportOpened = true;
    const QString file = resolved(templatePath);
    if (file.isEmpty()) {
        gReportOpened = false;
        return;
    }
    int reached = 0;
    try {
        openAndBind(file, database, parameters, true, &reached);
        ReportPrinter::PrintOut(gCurrentReport->render(CurrentConnection()), 1);
    } catch (const RadError &e) {
        QString text = e.description();
        // The value reached is added to the message: if the second of two fields refuses its
        // value, reached is 1 and the second value is shown. If the template itself cannot be
        // opened, reached is still 0 and the first value is shown.
        if (!parameters.isEmpty())
            text += QLatin1Char(' ') + parameters.at(reached).toString();
        Ui::MsgBox(text, Ui::OKOnly);
        gReportOpened = false;
    }
}

void OpenAndPreviewReport(const QString &database, const QString &templatePath, const QString &caption,
    bool viewerOption, const QVariantList &parameters, const ReportPrinter::Follow &follow)
{
    if (!openTelling(templatePath, database, parameters, true))
        return;
    try {
        // Scoped to the try block so that the window is gone before the report it points at is
        // released; that release follows a failure too.
        frmReport window;
        window.Form_Load();
        preview(window, caption, viewerOption);
        window.crvReport()->setFollow(follow);
        Ui::ShowModal(&window);
    } catch (const RadError &e) {
        gReportOpened = false;
        UserAction::showError(e);
    }
    gCurrentReport.reset();
}

} // namespace ModFunc
