#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

struct ReportRun;
class ReportParameter;
class Rows;

// The rows a band stands for: its own row, and for totals the rows of its group (or report).
struct ReportScope
{
    int row = -1;
    int first = 0;
    int last = -1;
};

// The fields a template writes between braces, and their values for one band:
//   {Column}            the column of the band's row in the report's data
//   {data.Column}       the column of the first row of the data named "data"
//   {?Parameter}        a parameter's value
//   {sum:Column}        a total over the band's rows: sum, count, avg, min or max
//   {@Name}             Page, PageCount, InstitutionName, InstitutionAddress, Title,
//                       PrintDate, PrintTime, RecordNumber
// each optionally followed by |format ("money", "0.00", "#,##0", "MM/dd/yyyy", "upper", …).
// "{{" and "}}" write a brace.
class ReportFields
{
public:
    // Page numbers are known only once every page is laid out: these stand in for them.
    static const QString PageMarker;
    static const QString PageCountMarker;

    ReportFields(const ReportRun &run, const QDateTime &printedAt)
        : m_run(run)
        , m_printedAt(printedAt)
    {
    }

    // The text with every field replaced. Throws RadError for a field the report lacks.
    QString expand(const QString &text, const ReportScope &s) const;
    // One field as written between the braces.
    QString field(const QString &token, const ReportScope &s) const;
    // The value of a field without its format.
    QVariant value(const QString &expr, const ReportScope &s) const;
    // `when`: "Field" holds when the field is set (not empty, not zero, not False); "!Field"
    // when it is not. An empty condition always holds.
    bool shown(const QString &when, const ReportScope &s) const;

private:
    const ReportParameter &parameter(const QString &name) const;
    void requireColumn(const Rows &rows, const QString &column) const;
    // The column of the report's data by its name as a template writes it, looked up once.
    int mainColumn(const QString &name) const;
    QVariant aggregate(const QString &kind, const QString &column, const ReportScope &s) const;
    QString special(const QString &name, const QString &format, const ReportScope &s) const;

    const ReportRun &m_run;
    QDateTime m_printedAt;
    mutable QHash<QString, int> m_mainColumns;
};
