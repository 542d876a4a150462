#include "ReportState.h"

#include "Report.h"

std::unique_ptr<Report> gCurrentReport;
bool gReportOpened = false;

void resetReportState()
{
    gCurrentReport.reset();
    gReportOpened = false;
}
