/*
 * Shows a planned report by one of two routes. The positional route passes the plan to the ModFunc
 * procedures, which report opening failures themselves; the named route matches fields by name
 * here and throws RadError to its caller. Both bind into the shared gCurrentReport, so opening one
 * report drops the one before, and showCurrentModal shows whatever was bound there last.
 */
#include "ReportDispatch.h"

#include "RadError.h"
#include "Report.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "ReportState.h"
#include "ReportViewer.h"
#include "Ui.h"
#include "frmReport.h"

namespace ReportDispatch {

QString missingTemplateTitle()
{
    return Ui::appTitle() + QLatin1Char(' ') + QString::number(RIS_VERSION_MAJOR) + QLatin1Char('.')
        + QString::number(RIS_VERSION_MINOR);
}

bool templateReady(const QString &templateName, bool silent)
{
    if (!ReportFiles::resolve(templateName).isEmpty())
        return true;
    if (!silent)
        Ui::MsgBox(QStringLiteral("The file ") + ReportFiles::templatePath(templateName)
                + QStringLiteral(" does not exists. Please inform Technical Support."),
            Ui::OKOnly | Ui::Critical, missingTemplateTitle());
    return false;
}

void open(const ReportCodes::Plan &plan)
{
    const QString path = ReportFiles::templatePath(plan.templateName);
    if (plan.way == ReportCodes::Way::OpenAndPreview) {
        ModFunc::OpenAndPreviewReport(plan.database, path, plan.caption, plan.viewerOption, plan.parameters);
        return;
    }
    // A failed opening returns normally with gReportOpened False; the two steps below test that
    // flag and do nothing.
    ModFunc::OpenReport(path, plan.database, plan.parameters);
    // Sub-reports read RADIOLOGY, whatever database the plan names for the main report.
    for (const ReportCodes::Subreport &sub : plan.subreports)
        ModFunc::PrepareSubreport(sub.name, QStringLiteral("RADIOLOGY"), sub.parameters);
    ModFunc::ShowReport(
        plan.viewerOption, plan.caption, false, 1, QString(), QString(), QString(), QString(), QString());
}

void openByName(const ReportCodes::Plan &plan, Qt::CaseSensitivity names)
{
    const QString file = ReportFiles::resolve(plan.templateName);
    if (file.isEmpty())
        throw RadError(QStringLiteral("The file ") + ReportFiles::templatePath(plan.templateName)
            + QStringLiteral(" does not exists. Please inform Technical Support."));
    gCurrentReport.reset();
    gCurrentReport = Report::open(file);
    for (ReportTable &table : gCurrentReport->Tables())
        ModFunc::RepointReportTable(table, plan.database);
    for (ReportParameter &field : gCurrentReport->ParameterFields()) {
        // Names and values pair by index, and the shorter list ends the search: with two names and
        // one value, only the first name can set a field.
        for (int i = 0; i < plan.parameterNames.size() && i < plan.parameters.size(); ++i) {
            if (field.Name().compare(plan.parameterNames.at(i), names) == 0)
                field.AddCurrentValue(plan.parameters.at(i));
        }
    }
}

frmReport *openModeless(const ReportCodes::Plan &plan, const std::function<void()> &closeOwner)
{
    openByName(plan, Qt::CaseSensitive);
    auto viewer = std::make_unique<frmReport>();
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->crvReport()->setDisplayGroupTree(false);
    viewer->crvReport()->setReportSource(gCurrentReport.get());
    // The report is already bound, so a failure up to here leaves the owner open; one in
    // ViewReport comes after it has closed.
    if (closeOwner)
        closeOwner();
    viewer->setWindowTitle(plan.caption);
    try {
        viewer->crvReport()->ViewReport();
    } catch (const RadError &) {
        gCurrentReport.reset();
        throw;
    }
    // The viewer outlives the report, so it drops its raw pointer before the reset.
    viewer->crvReport()->setReportSource(nullptr);
    gCurrentReport.reset();
    viewer->show();
    // From here WA_DeleteOnClose frees the viewer; until now the unique_ptr did so on a throw.
    return viewer.release();
}

void showCurrentModal(const QString &caption)
{
    frmReport window;
    window.Form_Load();
    window.setWindowTitle(caption);
    window.crvReport()->setDisplayGroupTree(false);
    window.crvReport()->setReportSource(gCurrentReport.get());
    try {
        window.crvReport()->ViewReport();
    } catch (const RadError &) {
        gCurrentReport.reset();
        throw;
    }
    Ui::ShowModal(&window);
    gCurrentReport.reset();
}

} // namespace ReportDispatch
