/*
 * Opens a report template, collects what a caller may set on it, and runs its queries to produce a
 * laid-out document. The constructor derives the tables and parameter fields from the definition;
 * callers then change locations, values, headings and sub-reports in place. Rendering takes those
 * settings as they stand, so they must be set before it. It reads all rows, sub-reports included,
 * into a ReportRun and hands that to the layout.
 */
#include "Report.h"

#include "Clock.h"
#include "RadError.h"
#include "ReportDocument.h"
#include "ReportFiles.h"
#include "ReportLayout.h"
#include "ReportSql.h"
#include "ReportValues.h"
#include "SqlConnection.h"
#include "Vb.h"

#include <QFileInfo>

namespace {

// Text of blanks only counts as empty, so a field left blank is treated like one never filled in.
bool isEmptyValue(const QVariant &value)
{
    return !value.isValid() || value.isNull() || value.toString().trimmed().isEmpty();
}

// Only tests the value, so a bad one fails when it is set and not later in a query. Empty values
// pass for every type.
void checkConvertible(const ReportParameter &p, const QVariant &value)
{
    if (isEmptyValue(value) || p.ValueType() == ReportParameterDef::Text)
        return;
    const bool ok = p.ValueType() == ReportParameterDef::Number ? ReportValues::toNumber(value).has_value()
                                                                : ReportValues::toDateTime(value).has_value();
    if (!ok)
        throw ConversionError(value.toString());
}

} // namespace

// ---- parameters -----------------------------------------------------------------------------

void ReportParameter::AddCurrentValue(const QVariant &value)
{
    checkConvertible(*this, value);
    // Stored unconverted: "5" in a number field stays text until boundValue or displayText
    // converts it.
    m_value = value;
}

void ReportParameter::AddCurrentValueAsDate(const QVariant &value)
{
    if (!isDateType() || isEmptyValue(value)) {
        AddCurrentValue(value);
        return;
    }
    const std::optional<QDateTime> dt = ReportValues::toDateTime(value);
    if (!dt)
        throw ConversionError(value.toString());
    // Kept as a date-time, so later binding and display start from the parsed date and not from
    // the typed text.
    m_value = *dt;
}

QVariant ReportParameter::boundValue() const
{
    // An empty text parameter that was set binds as its own text, while one never set binds as
    // null. Empty numbers and dates bind as null either way.
    if (isEmptyValue(m_value))
        return m_def.type == ReportParameterDef::Text && m_value.isValid() ? QVariant(m_value.toString())
                                                                           : QVariant();
    switch (m_def.type) {
    case ReportParameterDef::Number: {
        const std::optional<double> n = ReportValues::toNumber(m_value);
        if (!n)
            throw ConversionError(m_value.toString());
        // Whole numbers bind as integers and others as doubles: 3.0 becomes 3, while 2.5 stays
        // 2.5.
        const qint64 whole = qint64(*n);
        return double(whole) == *n ? QVariant(whole) : QVariant(*n);
    }
    case ReportParameterDef::Date:
    case ReportParameterDef::DateTime: {
        const std::optional<QDateTime> dt = ReportValues::toDateTime(m_value);
        if (!dt)
            throw ConversionError(m_value.toString());
        return m_def.type == ReportParameterDef::Date ? dt->date().toString(QStringLiteral("yyyy-MM-dd"))
                                                      : Vb::FormatIso(*dt);
    }
    default:
        return m_value.toString();
    }
}

QString ReportParameter::displayText() const
{
    if (isEmptyValue(m_value))
        return {};
    switch (m_def.type) {
    case ReportParameterDef::Number: {
        const std::optional<double> n = ReportValues::toNumber(m_value);
        // Unlike boundValue, display does not throw: a value that cannot be converted is shown as
        // it was given.
        return n ? ReportValues::plainNumber(*n) : m_value.toString();
    }
    case ReportParameterDef::Date:
    case ReportParameterDef::DateTime: {
        const std::optional<QDateTime> dt = ReportValues::toDateTime(m_value);
        if (!dt)
            return m_value.toString();
        return m_def.type == ReportParameterDef::Date ? Vb::FormatMDY(dt->date())
                                                      : Vb::FormatDateTimeText(*dt);
    }
    default:
        return m_value.toString();
    }
}

// ---- report ---------------------------------------------------------------------------------

std::unique_ptr<Report> Report::open(const QString &path)
{
    const QString file = ReportFiles::findFile(path);
    // A folder with a matching name is refused as well.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        throw RadError(QStringLiteral("The report template %1 does not exist.").arg(path), path);
    auto definition
        = ReportTemplate::read(file, [](const QString &name) { return ReportFiles::resolve(name); });
    return std::make_unique<Report>(std::move(definition), QFileInfo(file).fileName());
}

Report::Report(std::shared_ptr<const ReportDefinition> definition, QString fileName)
    : m_definition(std::move(definition))
    , m_fileName(std::move(fileName))
{
    for (const ReportDataDef &data : m_definition->data) {
        for (const QString &ref : ReportSql::tableReferences(data.sql)) {
            const auto same
                = [&ref](const auto &t) { return t.Name().compare(ref, Qt::CaseInsensitive) == 0; };
            // Each table is listed once, under the spelling met first, however many queries name
            // it. References in the query's keep list are left out, so callers are not offered
            // them for relocation.
            if (data.keep.contains(ref, Qt::CaseInsensitive)
                || std::any_of(m_tables.begin(), m_tables.end(), same))
                continue;
            m_tables.append(ReportTable(ref));
        }
    }
    for (const ReportParameterDef &declared : m_definition->parameters)
        m_parameters.append(ReportParameter(declared));
}

Report::~Report() = default;

// An index other than 0 or 1 is ignored here and reads back as empty text.
void Report::setHeading(int index, const QString &text)
{
    if (index >= 0 && index < 2)
        m_headings[index] = text;
}

QString Report::heading(int index) const
{
    return index >= 0 && index < 2 ? m_headings[index] : QString();
}

Report &Report::OpenSubreport(const QString &name)
{
    // The same lower-case key is used by openedSubreport, so both find the same entry whatever the
    // case or outer blanks.
    const QString key = name.trimmed().toLower();
    auto found = m_subreports.find(key);
    if (found != m_subreports.end())
        return *found->second;
    const ReportSubreportDef *declared = m_definition->subreport(name.trimmed());
    if (!declared)
        throw RadError(
            QStringLiteral("The report %1 has no sub-report %2.").arg(m_fileName, name), m_fileName);
    auto sub = std::make_unique<Report>(declared->definition, declared->name);
    Report &ref = *sub;
    // The map holds a pointer, so the returned reference stays valid as further sub-reports are
    // opened, for as long as this report lives. Opening the same name again returns the same
    // object with its settings.
    m_subreports.emplace(key, std::move(sub));
    return ref;
}

const Report *Report::openedSubreport(const QString &name) const
{
    const auto found = m_subreports.find(name.trimmed().toLower());
    return found == m_subreports.end() ? nullptr : found->second.get();
}

namespace {

// Runs one report's queries and then, by calling itself, those of its sub-reports. The run points
// at the definition without owning it, so the definition must outlive the run.
std::shared_ptr<const ReportRun> runOf(const Report &report, const SqlConnection &c)
{
    const ReportDefinition &def = report.definition();
    auto run = std::make_shared<ReportRun>();
    run->definition = &def;
    run->name = report.fileName();
    run->headings[0] = report.heading(0);
    run->headings[1] = report.heading(1);
    // Keyed in lower case, so a query may name a parameter in any case.
    for (const ReportParameter &p : report.ParameterFields())
        run->parameters.insert(p.Name().toLower(), p);
    for (const ReportDataDef &data : def.data) {
        // Rewrites each table reference to the location set by the caller; kept references and
        // unlisted ones stay as written.
        const ReportSql::Prepared prepared = ReportSql::prepare(data.sql, [&](const QString &ref) {
            if (data.keep.contains(ref, Qt::CaseInsensitive))
                return ref;
            for (const ReportTable &t : report.Tables()) {
                if (t.Name().compare(ref, Qt::CaseInsensitive) == 0)
                    return t.Location();
            }
            return ref;
        });
        QVariantList binds;
        // A name the template does not declare yields a default parameter without a value, and so
        // binds as null.
        for (const QString &name : prepared.binds)
            binds.append(run->parameters.value(name.toLower()).boundValue());
        Rows rows = c.query(prepared.sql, binds);
        // The query without a name supplies the main rows; the others are found by lower-case
        // name.
        if (data.name.isEmpty())
            run->main = std::move(rows);
        else
            run->named.insert(data.name.toLower(), std::move(rows));
    }
    for (const ReportSubreportDef &declared : def.subreports) {
        if (const Report *opened = report.openedSubreport(declared.name)) {
            run->subreports.insert(declared.name.toLower(), runOf(*opened, c));
        } else {
            // A sub-report nobody opened still runs, with its tables at their original locations
            // and its parameters null. The temporary Report may go afterwards because the parent's
            // definition keeps the sub-definition alive.
            run->subreports.insert(
                declared.name.toLower(), runOf(Report(declared.definition, declared.name), c));
        }
    }
    return run;
}

} // namespace

// The report holds the database only while it reads its rows: on the embedded engine a reader
// holds every other program's commit, and the commit waiting for it every new reader. Laying the
// pages out reads nothing more.
ReportDocument Report::render(const SqlConnection &c) const
{
    std::shared_ptr<const ReportRun> run;
    {
        const ReportSql::ReadOnlyScope readOnly(c);
        // Sub-report queries run inside this scope too, so no rows are left to fetch when it
        // closes.
        run = runOf(*this, c);
    }
    return ReportLayout::layout(*run, Clock::now());
}
