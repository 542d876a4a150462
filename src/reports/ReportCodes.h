#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The period reports of the date-range window as data: each report code names its template,
// its parameters by name, how it is opened and shown, the viewer's caption, the database it
// reads and what must happen before it opens. One dispatcher reads the table.
namespace ReportCodes {

// How a report is opened and shown.
enum class Way {
    OpenThenShow, // ModFunc.OpenReport, then ModFunc.ShowReport in a modal viewer
    OpenAndPreview, // ModFunc.OpenAndPreviewReport in a modal viewer
    NamedModeless, // parameters set by their exact names; the date-range window closes and a
                   // viewer stays open beside the program
    RolePanel, // shows the staff-role options; each choice prints the per-user statistics
};

// What runs before the template is looked for.
enum class Preparation {
    None,
    DoctorPick, // a doctor from the code search's doctor list; none chosen ends the report
    RadiologistPick, // a radiologist from the radiologist list; none chosen runs it without one
    RadiologistCheck, // the radiologist box must hold a code; then whether exam requests count
    PatientKind, // the patient-kind options give the patient type (I, O or A)
    WorkingTable, // the server prepares the period's film wastage rows for the user
};

// What the window and the program hold when OK is pressed.
struct Inputs
{
    QString start; // the beginning-date box's text
    QString end; // the ending-date box's text
    QString company;
    QString address;
    QString revenue; // the current department
    QString section; // its section title
    QString form; // its section word
    QString user; // the employee code
    QString userName;
    QString subCode; // ReportSubCode
    QString patientType; // PatientType
    QString revid; // Revid
    QString selectedCode; // a doctor code, or a staff role's letter
    QString companyId; // the company-code box
    QString radiologistId; // the radiologist-code box
    QString site; // the institution's site code
    QString previousTitle; // the title the last report left
    bool includeExamRequests = false;
};

struct Subreport
{
    QString name;
    QVariantList parameters;
};

// One report, ready to open.
struct Plan
{
    QString code;
    QString templateName;
    QString database;
    Way way = Way::OpenThenShow;
    QString caption;
    QVariantList parameters;
    // For NamedModeless: the parameter field each value goes to.
    QStringList parameterNames;
    QList<Subreport> subreports;
    Preparation preparation = Preparation::None;
    bool viewerOption = false;
    // A missing template ends the report without a word (one site's variant).
    bool silentWhenMissing = false;
    // The report opener reports a missing template itself.
    bool openerChecksTemplate = false;
    // The title the report leaves for the next one.
    QString title;
};

// The row of an upper-cased code at a site; nothing for a code the table does not hold. The
// code is compared exactly (no trimming) after upper-casing.
std::optional<Plan> plan(const QString &reportCode, const Inputs &inputs);
// The per-user statistics for the role letter in inputs.selectedCode.
Plan statisticalPerUser(const Inputs &inputs);
// Every code of the table, upper-case, once each.
QStringList codes();

// The date texts of the parameter lists: "mm/dd/yyyy", the full month name, and
// "As of " with "mmmm dd, yyyy". Throws ConversionError for a text that is no date.
QString monthDayYear(const QString &dateText);
QString monthName(const QString &dateText);
QString asOf(const QString &dateText);

} // namespace ReportCodes
