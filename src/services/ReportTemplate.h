#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// A report template as read from its file (the format is described in the README, "Report
// templates"). Lengths are millimetres.

struct ReportFontStyle
{
    QString family = QStringLiteral("Arial");
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct ReportItem
{
    enum Kind { Text, Line, Box, Picture, RichText, Subreport };
    Kind kind = Text;
    QRectF rect; // a line runs from the top-left to the bottom-right corner
    bool autoHeight = false; // no height given: one line of the item's font
    QString content; // text with {fields}; the field of a picture or rich text; a sub-report's name
    QString file; // a picture file beside the template
    ReportFontStyle font;
    int align = 0; // Qt::Alignment
    bool wrap = false;
    bool grow = false; // the item grows downwards with its content
    bool border = false;
    bool keepAspect = true;
    double pen = 0.2;
    QString when; // shown only when this field is set ("!Field": when it is not)

    bool isGrower() const { return grow || kind == RichText || kind == Subreport; }
};

struct ReportBand
{
    bool present = false;
    double height = 0;
    QString when;
    QList<ReportItem> items;
};

struct ReportGroupDef
{
    QString field;
    bool newPage = false;
    ReportBand header;
    ReportBand footer;
};

struct ReportParameterDef
{
    enum Type { Number = 7, Date = 10, Text = 12, DateTime = 16 }; // the values the callers test
    QString name;
    Type type = Text;
};

struct ReportDataDef
{
    QString name; // empty for the main data that drives the detail rows
    QString sql;
    QStringList keep; // tables that stay in their own database when the report is re-pointed
};

struct ReportDefinition;

struct ReportSubreportDef
{
    QString name;
    std::shared_ptr<const ReportDefinition> definition;
};

struct ReportDefinition
{
    QString title;
    QString folder; // where the template lies; picture files are read from there
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(15, 15, 15, 15);
    ReportFontStyle font;
    QList<ReportParameterDef> parameters;
    QList<ReportDataDef> data;
    ReportBand pageHeader;
    ReportBand reportHeader;
    QList<ReportGroupDef> groups;
    ReportBand detail;
    ReportBand noData; // in place of the detail lines when the main data has no rows
    ReportBand reportFooter;
    ReportBand pageFooter;
    QList<ReportSubreportDef> subreports;

    QSizeF pageSizeMm() const;
    double bodyWidth() const;
    const ReportSubreportDef *subreport(const QString &name) const;
};

namespace ReportTemplate {
// Finds the file a sub-report declared with file="…" is read from; empty when there is none.
using FileResolver = std::function<QString(const QString &fileName)>;

// Reads a template file. Throws RadError naming the file and line of the first mistake.
std::shared_ptr<const ReportDefinition> read(const QString &path, const FileResolver &resolver);
std::shared_ptr<const ReportDefinition> parse(
    const QByteArray &xml, const QString &folder, const FileResolver &resolver);
} // namespace ReportTemplate
