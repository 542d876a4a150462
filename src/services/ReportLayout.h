#pragma once

#include "Report.h"
#include "ReportDocument.h"
#include "ReportTemplate.h"
#include "Rows.h"

#include <QDateTime>
#include <QHash>
#include <memory>

// What one run of a report read: its data and the values it prints, and the same for each
// of its sub-reports.
struct ReportRun
{
    const ReportDefinition *definition = nullptr;
    QString name;
    Rows main; // drives the detail rows
    QHash<QString, Rows> named; // other data, by lower-case name
    QHash<QString, ReportParameter> parameters; // by lower-case name
    QString headings[2];
    QHash<QString, std::shared_ptr<const ReportRun>> subreports; // by lower-case name
};

namespace ReportLayout {
// Lays the report out into pages: page header and footer on every page, the report header
// once, a group header where a group's value changes and its footer with the group's totals,
// a detail band per row, the report footer at the end. A band that does not fit goes to the
// next page; rich text, growing text and sub-reports continue over as many pages as they
// need. Throws RadError for a field the data does not have.
ReportDocument layout(const ReportRun &run, const QDateTime &printedAt);
} // namespace ReportLayout
