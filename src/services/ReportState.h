#pragma once

#include <memory>

class Report;

// The shared report state of the report procedures: the report last opened, and whether that
// open found and opened its template. One of each for the whole program.
extern std::unique_ptr<Report> gCurrentReport;
extern bool gReportOpened;

// Back to no report (start of the program, tests).
void resetReportState();
