#pragma once

#include "ReportTemplate.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>

class ReportDocument;
class SqlConnection;

// One table a report reads, as its queries name it. Its location is where it is read from:
// "RADIOLOGY.tbXRResult" until the report is pointed at another database.
class ReportTable
{
public:
    explicit ReportTable(QString name)
        : m_name(name)
        , m_location(std::move(name))
    {
    }
    const QString &Name() const { return m_name; }
    const QString &Location() const { return m_location; }
    void setLocation(const QString &location) { m_location = location; }

private:
    QString m_name;
    QString m_location;
};

// One parameter field of a report, in the template's order. Its value is what the caller
// handed over; a value that is no text is turned into the field's type when it is set.
class ReportParameter
{
public:
    ReportParameter() = default;
    explicit ReportParameter(ReportParameterDef declared)
        : m_def(std::move(declared))
    {
    }
    const QString &Name() const { return m_def.name; }
    ReportParameterDef::Type ValueType() const { return m_def.type; }
    bool isDateType() const
    {
        return m_def.type == ReportParameterDef::Date || m_def.type == ReportParameterDef::DateTime;
    }

    // Takes the value as given. Throws ConversionError for a number field given something
    // that is no number.
    void AddCurrentValue(const QVariant &value);
    // Month/day/year text becomes a date first, as the one-call openers hand dates over.
    // Throws ConversionError for text that is no date.
    void AddCurrentValueAsDate(const QVariant &value);
    bool hasValue() const { return m_value.isValid(); }
    const QVariant &value() const { return m_value; }

    // The value as bound into the report's queries: ISO text for dates, a number for numbers,
    // null when no value was given. Throws ConversionError when the text is not of the type.
    QVariant boundValue() const;
    // The value as printed when a template shows it without a format of its own.
    QString displayText() const;

private:
    ReportParameterDef m_def;
    QVariant m_value;
};

// A report opened from its template: its tables, parameter fields, two heading texts and
// sub-reports, ready to run against the database and be laid out into pages.
class Report
{
public:
    // Opens a template file, matching its name without regard to case. Throws RadError when
    // the file is missing, unreadable or not a valid template.
    static std::unique_ptr<Report> open(const QString &path);
    Report(std::shared_ptr<const ReportDefinition> definition, QString fileName);
    ~Report();

    const QString &fileName() const { return m_fileName; }
    const ReportDefinition &definition() const { return *m_definition; }

    QList<ReportTable> &Tables() { return m_tables; }
    const QList<ReportTable> &Tables() const { return m_tables; }
    QList<ReportParameter> &ParameterFields() { return m_parameters; }
    const QList<ReportParameter> &ParameterFields() const { return m_parameters; }

    // The two heading texts: 0 the institution's name, 1 its address.
    void setHeading(int index, const QString &text);
    QString heading(int index) const;

    // The named sub-report (any case), opened on first use. Throws RadError when the report
    // has no sub-report of that name.
    Report &OpenSubreport(const QString &name);
    // The sub-report when it has been opened, otherwise null.
    const Report *openedSubreport(const QString &name) const;

    // Runs the queries on the connection, read-only, and lays the report out into pages.
    // Throws RadError (a query or a value that fails).
    ReportDocument render(const SqlConnection &c) const;

private:
    std::shared_ptr<const ReportDefinition> m_definition;
    QString m_fileName;
    QList<ReportTable> m_tables;
    QList<ReportParameter> m_parameters;
    QString m_headings[2];
    std::map<QString, std::unique_ptr<Report>> m_subreports; // by lower-case name
};
