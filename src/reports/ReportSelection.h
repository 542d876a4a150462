#pragma once

#include <QString>

// What the report-selection windows keep for the whole program. The date-range window is one
// shared window: what a caller sets on it, and what its OK leaves, holds from one showing to
// the next until someone sets it again (callers rely on it).
struct DateRangeState
{
    QString ReportCode;
    QString Revid;
    QString PatientType;
    QString ReportSubCode;
    bool enableSearchingByCompany = false;
    // Window variables.
    QString SelectedCode; // a staff role's letter, or a doctor code
    QString ReportPath;
    QString ReportTitle;
    QString ReportMonth;
    qint16 SectionType = 0;
};

DateRangeState &dateRangeState();

// The kind of daily report the daily-reports window prints.
QString &gDailyReportKind();

// Back to a program that has just started (tests).
void resetReportSelection();
