#pragma once

#include "ReportCodes.h"

#include <QString>
#include <functional>

class frmReport;

// Opens the report of a plan the way its row says, through the shared report procedures.
namespace ReportDispatch {

// The title of the missing-template message: the program's title and its major and minor
// version ("Radiology Information System 1.0").
QString missingTemplateTitle();

// Whether the template can be opened. A template in Reports/customised counts as it does for
// every opener of the program. Otherwise, unless `silent`, the user is told "The file
// <program folder>/Reports/<name> does not exists. Please inform Technical Support.".
bool templateReady(const QString &templateName, bool silent = false);

// Opens and shows a plan of way OpenThenShow or OpenAndPreview in a modal viewer, sub-reports
// filled. Failures of the report are the report procedures' (no viewer).
void open(const ReportCodes::Plan &plan);

// Opens the template, points its tables at the database and sets the parameter fields the
// plan names (exactly, or without regard to case); other fields stay unset. The report
// becomes gCurrentReport. Throws RadError when the template cannot be opened.
void openByName(const ReportCodes::Plan &plan, Qt::CaseSensitivity names);

// The named-parameter reports: opens the report by its exact field names, runs `closeOwner`
// (the date-range window closes), then shows the report in a viewer that stays open beside
// the program, captioned as the plan says. Returns that viewer. Throws RadError.
frmReport *openModeless(const ReportCodes::Plan &plan, const std::function<void()> &closeOwner);

// Shows gCurrentReport in a new modal viewer with the caption, then releases it.
void showCurrentModal(const QString &caption);

} // namespace ReportDispatch
