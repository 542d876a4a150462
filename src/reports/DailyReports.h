#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// The one-day reports of the daily-reports window as data: for each kind, the server
// procedure that prepares its rows, the template, how it is opened and the values it gets.
namespace DailyReports {

enum class Route {
    OpenThenShow, // ModFunc.OpenReport, then ModFunc.ShowReport
    OpenAndPreview, // ModFunc.OpenAndPreviewReport
    ByName, // fields set by their names without regard to case, then a modal viewer
    AccountPanel, // shows the account options; each choice prints the summary of its accounts
};

struct Inputs
{
    QString typed; // the date box's text as typed
    QString day; // the same as "mm/dd/yyyy"
    QString gType; // the current department's Gtype
    QString revenue;
    QString user;
    QString userName;
    QString company;
    QString address;
    QString accountLetter; // A (HMO), B (PDAF) or C (corporate accounts)
    bool includeExamRequests = false;
};

struct Plan
{
    QString procedure; // run first on the server; empty: none
    QStringList procedureArguments;
    bool asksExamRequests = false; // asked before the template is looked for
    QString templateName;
    bool checkTemplate = true;
    Route route = Route::OpenThenShow;
    QString database;
    QString caption;
    QVariantList parameters;
    QStringList parameterNames; // for Route::ByName
};

// The plan of a kind (compared exactly; any other kind is the out-patient census).
Plan plan(const QString &kind, const Inputs &inputs);

} // namespace DailyReports
