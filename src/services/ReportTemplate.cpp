#include "ReportTemplate.h"

#include "RadError.h"
#include "ReportSql.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

QSizeF ReportDefinition::pageSizeMm() const
{
    const QSizeF s = pageSize.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

double ReportDefinition::bodyWidth() const
{
    return pageSizeMm().width() - margins.left() - margins.right();
}

const ReportSubreportDef *ReportDefinition::subreport(const QString &name) const
{
    for (const ReportSubreportDef &s : subreports) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

namespace ReportTemplate {
namespace {

constexpr int MaxNesting = 4;

const QHash<QString, QPageSize::PageSizeId> &pageSizes()
{
    static const QHash<QString, QPageSize::PageSizeId> sizes { { QStringLiteral("a3"), QPageSize::A3 },
        { QStringLiteral("a4"), QPageSize::A4 }, { QStringLiteral("a5"), QPageSize::A5 },
        { QStringLiteral("letter"), QPageSize::Letter }, { QStringLiteral("legal"), QPageSize::Legal },
        { QStringLiteral("folio"), QPageSize::FanFoldGermanLegal },
        { QStringLiteral("executive"), QPageSize::Executive } };
    return sizes;
}

class Parser
{
public:
    Parser(const QByteArray &xml, QString folder, const FileResolver &resolver, int depth)
        : m_xml(xml)
        , m_folder(std::move(folder))
        , m_resolver(resolver)
        , m_depth(depth)
    {
    }

    std::shared_ptr<ReportDefinition> run()
    {
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("report"))
            fail(QStringLiteral("the file does not start with <report>"));
        auto def = std::make_shared<ReportDefinition>();
        def->folder = m_folder;
        attributes({ QStringLiteral("title") });
        def->title = text(QStringLiteral("title"));
        readBody(*def, true);
        check(*def);
        return def;
    }

private:
    [[noreturn]] void fail(const QString &why) const
    {
        throw RadError(QStringLiteral("Line %1: %2.").arg(m_xml.lineNumber()).arg(why));
    }

    void attributes(const QStringList &allowed)
    {
        for (const QXmlStreamAttribute &a : m_xml.attributes()) {
            if (!allowed.contains(a.name().toString()))
                fail(QStringLiteral("<%1> has no attribute '%2'").arg(m_xml.name(), a.name()));
        }
    }

    bool has(const QString &name) const { return m_xml.attributes().hasAttribute(name); }
    QString text(const QString &name, const QString &fallback = {}) const
    {
        return has(name) ? m_xml.attributes().value(name).toString() : fallback;
    }

    double number(const QString &name, double fallback) const
    {
        if (!has(name))
            return fallback;
        bool ok = false;
        const double v = m_xml.attributes().value(name).toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("'%1' must be a number").arg(name));
        return v;
    }

    bool flag(const QString &name, bool fallback) const
    {
        const QString v = text(name).toLower();
        if (v.isEmpty())
            return fallback;
        if (v != QLatin1String("true") && v != QLatin1String("false"))
            fail(QStringLiteral("'%1' must be true or false").arg(name));
        return v == QLatin1String("true");
    }

    QString required(const QString &name) const
    {
        const QString v = text(name).trimmed();
        if (v.isEmpty())
            fail(QStringLiteral("<%1> needs '%2'").arg(m_xml.name(), name));
        return v;
    }

    void readBody(ReportDefinition &def, bool topLevel)
    {
        while (m_xml.readNextStartElement()) {
            const QString tag = m_xml.name().toString();
            if (tag == QLatin1String("page") && topLevel) {
                readPage(def);
            } else if (tag == QLatin1String("font")) {
                attributes(fontAttributes());
                def.font = font(def.font);
                m_xml.skipCurrentElement();
            } else if (tag == QLatin1String("parameters")) {
                readParameters(def);
            } else if (tag == QLatin1String("data")) {
                readData(def);
            } else if (tag == QLatin1String("pageheader") && topLevel) {
                def.pageHeader = band(def.font);
            } else if (tag == QLatin1String("pagefooter") && topLevel) {
                def.pageFooter = band(def.font);
            } else if (tag == QLatin1String("reportheader")) {
                def.reportHeader = band(def.font);
            } else if (tag == QLatin1String("reportfooter")) {
                def.reportFooter = band(def.font);
            } else if (tag == QLatin1String("detail")) {
                def.detail = band(def.font);
            } else if (tag == QLatin1String("nodata")) {
                def.noData = band(def.font);
            } else if (tag == QLatin1String("include")) {
                readInclude(def, topLevel);
            } else if (tag == QLatin1String("group")) {
                readGroup(def);
            } else if (tag == QLatin1String("subreport") && topLevel) {
                readSubreport(def);
            } else {
                fail(QStringLiteral("<%1> is not expected here").arg(tag));
            }
        }
        if (m_xml.hasError())
            fail(m_xml.errorString());
    }

    // A shared layout: the bands, groups, page and font of another template file, read into
    // this report where the include stands. What follows the include replaces its bands.
    void readInclude(ReportDefinition &def, bool topLevel)
    {
        attributes({ QStringLiteral("file") });
        const QString file = required(QStringLiteral("file"));
        if (m_depth >= MaxNesting)
            fail(QStringLiteral("includes nest too deep"));
        const QString path = m_resolver ? m_resolver(file) : QString();
        QFile f(path);
        if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("the included file %1 is missing").arg(file));
        try {
            Parser inner(f.readAll(), m_folder, m_resolver, m_depth + 1);
            inner.readInto(def, topLevel);
        } catch (const RadError &e) {
            fail(file + QStringLiteral(": ") + e.description());
        }
        m_xml.skipCurrentElement();
    }

    void readInto(ReportDefinition &def, bool topLevel)
    {
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("report"))
            fail(QStringLiteral("the file does not start with <report>"));
        attributes({ QStringLiteral("title") });
        if (def.title.isEmpty())
            def.title = text(QStringLiteral("title"));
        readBody(def, topLevel);
    }

    void readPage(ReportDefinition &def)
    {
        attributes({ QStringLiteral("size"), QStringLiteral("width"), QStringLiteral("height"),
            QStringLiteral("orientation"), QStringLiteral("margins") });
        if (has(QStringLiteral("width")) || has(QStringLiteral("height"))) {
            const QSizeF size(number(QStringLiteral("width"), 0), number(QStringLiteral("height"), 0));
            if (size.width() <= 0 || size.height() <= 0)
                fail(QStringLiteral("a page needs a width and a height"));
            def.pageSize = QPageSize(size, QPageSize::Millimeter);
        } else if (has(QStringLiteral("size"))) {
            const QString size = text(QStringLiteral("size")).toLower();
            if (!pageSizes().contains(size))
                fail(QStringLiteral("unknown page size '%1'").arg(size));
            def.pageSize = QPageSize(pageSizes().value(size));
        }
        const QString orientation = text(QStringLiteral("orientation"), QStringLiteral("portrait")).toLower();
        if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
            fail(QStringLiteral("orientation is portrait or landscape"));
        def.orientation
            = orientation == QLatin1String("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait;
        if (has(QStringLiteral("margins"))) {
            QList<double> m;
            for (const QString &part :
                text(QStringLiteral("margins")).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                bool ok = false;
                m.append(part.toDouble(&ok));
                if (!ok)
                    fail(QStringLiteral("margins are numbers"));
            }
            if (m.size() == 1)
                def.margins = QMarginsF(m[0], m[0], m[0], m[0]);
            else if (m.size() == 4) // top right bottom left
                def.margins = QMarginsF(m[3], m[0], m[1], m[2]);
            else
                fail(QStringLiteral("margins are one number or four (top right bottom left)"));
        }
        m_xml.skipCurrentElement();
    }

    void readParameters(ReportDefinition &def)
    {
        attributes({});
        static const QHash<QString, ReportParameterDef::Type> types { { QStringLiteral("text"),
                                                                          ReportParameterDef::Text },
            { QStringLiteral("number"), ReportParameterDef::Number },
            { QStringLiteral("date"), ReportParameterDef::Date },
            { QStringLiteral("datetime"), ReportParameterDef::DateTime } };
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("parameter"))
                fail(QStringLiteral("<parameters> holds only <parameter>"));
            attributes({ QStringLiteral("name"), QStringLiteral("type") });
            ReportParameterDef p;
            p.name = required(QStringLiteral("name"));
            const QString type = text(QStringLiteral("type"), QStringLiteral("text")).toLower();
            if (!types.contains(type))
                fail(QStringLiteral("a parameter's type is text, number, date or datetime"));
            p.type = types.value(type);
            for (const ReportParameterDef &other : def.parameters) {
                if (other.name.compare(p.name, Qt::CaseInsensitive) == 0)
                    fail(QStringLiteral("parameter %1 is declared twice").arg(p.name));
            }
            def.parameters.append(p);
            m_xml.skipCurrentElement();
        }
    }

    void readData(ReportDefinition &def)
    {
        attributes({ QStringLiteral("name"), QStringLiteral("keep") });
        ReportDataDef d;
        d.name = text(QStringLiteral("name")).trimmed();
        d.keep = text(QStringLiteral("keep")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const qint64 line = m_xml.lineNumber();
        d.sql = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
        try {
            ReportSql::checkReadOnly(d.sql);
        } catch (const RadError &e) {
            throw RadError(QStringLiteral("Line %1: %2").arg(line).arg(e.description()));
        }
        for (const ReportDataDef &other : def.data) {
            if (other.name.compare(d.name, Qt::CaseInsensitive) == 0)
                fail(d.name.isEmpty() ? QStringLiteral("a report has one unnamed <data>")
                                      : QStringLiteral("data %1 is declared twice").arg(d.name));
        }
        def.data.append(d);
    }

    void readGroup(ReportDefinition &def)
    {
        attributes({ QStringLiteral("field"), QStringLiteral("newpage") });
        ReportGroupDef g;
        g.field = required(QStringLiteral("field"));
        g.newPage = flag(QStringLiteral("newpage"), false);
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("header"))
                g.header = band(def.font);
            else if (m_xml.name() == QLatin1String("footer"))
                g.footer = band(def.font);
            else
                fail(QStringLiteral("<group> holds <header> and <footer>"));
        }
        def.groups.append(g);
    }

    void readSubreport(ReportDefinition &def)
    {
        attributes({ QStringLiteral("name"), QStringLiteral("file") });
        ReportSubreportDef s;
        s.name = required(QStringLiteral("name"));
        if (def.subreport(s.name))
            fail(QStringLiteral("sub-report %1 is declared twice").arg(s.name));
        if (m_depth >= MaxNesting)
            fail(QStringLiteral("sub-reports nest too deep"));
        if (has(QStringLiteral("file"))) {
            const QString file = text(QStringLiteral("file"));
            const QString path = m_resolver ? m_resolver(file) : QString();
            if (path.isEmpty())
                fail(QStringLiteral("the sub-report file %1 is missing").arg(file));
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                fail(QStringLiteral("the sub-report file %1 cannot be read").arg(file));
            try {
                s.definition
                    = Parser(f.readAll(), QFileInfo(path).absolutePath(), m_resolver, m_depth + 1).run();
            } catch (const RadError &e) {
                fail(file + QStringLiteral(": ") + e.description());
            }
            m_xml.skipCurrentElement();
        } else {
            auto inner = std::make_shared<ReportDefinition>();
            inner->folder = m_folder;
            inner->font = def.font;
            ++m_depth;
            readBody(*inner, false);
            --m_depth;
            check(*inner);
            s.definition = inner;
        }
        def.subreports.append(s);
    }

    static QStringList fontAttributes()
    {
        return { QStringLiteral("family"), QStringLiteral("size"), QStringLiteral("bold"),
            QStringLiteral("italic"), QStringLiteral("underline") };
    }

    ReportFontStyle font(const ReportFontStyle &base) const
    {
        ReportFontStyle f = base;
        f.family = text(QStringLiteral("family"), f.family);
        f.size = number(QStringLiteral("size"), f.size);
        f.bold = flag(QStringLiteral("bold"), f.bold);
        f.italic = flag(QStringLiteral("italic"), f.italic);
        f.underline = flag(QStringLiteral("underline"), f.underline);
        if (f.size <= 0)
            fail(QStringLiteral("a font size is above zero"));
        return f;
    }

    ReportBand band(const ReportFontStyle &baseFont)
    {
        attributes({ QStringLiteral("height"), QStringLiteral("when") });
        ReportBand b;
        b.present = true;
        b.height = number(QStringLiteral("height"), 0);
        b.when = text(QStringLiteral("when")).trimmed();
        while (m_xml.readNextStartElement())
            b.items.append(item(baseFont));
        int growers = 0;
        for (const ReportItem &i : b.items)
            growers += i.isGrower() ? 1 : 0;
        if (growers > 1)
            fail(QStringLiteral("a band holds at most one item that grows"));
        return b;
    }

    ReportItem item(const ReportFontStyle &baseFont)
    {
        static const QHash<QString, ReportItem::Kind> kinds { { QStringLiteral("text"), ReportItem::Text },
            { QStringLiteral("line"), ReportItem::Line }, { QStringLiteral("box"), ReportItem::Box },
            { QStringLiteral("picture"), ReportItem::Picture },
            { QStringLiteral("richtext"), ReportItem::RichText },
            { QStringLiteral("subreport"), ReportItem::Subreport } };
        const QString tag = m_xml.name().toString();
        if (!kinds.contains(tag))
            fail(QStringLiteral("<%1> is not an item of a band").arg(tag));
        ReportItem i;
        i.kind = kinds.value(tag);
        QStringList allowed { QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
            QStringLiteral("height"), QStringLiteral("when") };
        switch (i.kind) {
        case ReportItem::Text:
            allowed << fontAttributes() << QStringLiteral("align") << QStringLiteral("valign")
                    << QStringLiteral("wrap") << QStringLiteral("grow") << QStringLiteral("border");
            break;
        case ReportItem::Line:
            allowed = { QStringLiteral("x1"), QStringLiteral("y1"), QStringLiteral("x2"),
                QStringLiteral("y2"), QStringLiteral("pen"), QStringLiteral("when") };
            break;
        case ReportItem::Box:
            allowed << QStringLiteral("pen");
            break;
        case ReportItem::Picture:
            allowed << QStringLiteral("field") << QStringLiteral("file") << QStringLiteral("fit");
            break;
        case ReportItem::RichText:
            allowed << fontAttributes() << QStringLiteral("field");
            break;
        case ReportItem::Subreport:
            allowed << QStringLiteral("name");
            break;
        }
        attributes(allowed);
        i.when = text(QStringLiteral("when")).trimmed();
        i.font = font(baseFont);
        i.pen = number(QStringLiteral("pen"), i.pen);
        if (i.kind == ReportItem::Line) {
            const QPointF a(number(QStringLiteral("x1"), 0), number(QStringLiteral("y1"), 0));
            const QPointF b(number(QStringLiteral("x2"), a.x()), number(QStringLiteral("y2"), a.y()));
            i.rect = QRectF(a, b);
            m_xml.skipCurrentElement();
            return i;
        }
        i.rect = QRectF(number(QStringLiteral("x"), 0), number(QStringLiteral("y"), 0),
            number(QStringLiteral("width"), -1), number(QStringLiteral("height"), -1));
        i.autoHeight = !has(QStringLiteral("height"));
        i.wrap = flag(QStringLiteral("wrap"), false);
        i.grow = flag(QStringLiteral("grow"), false);
        i.border = flag(QStringLiteral("border"), false);
        i.align = alignment();
        const QString fit = text(QStringLiteral("fit"), QStringLiteral("keep")).toLower();
        if (fit != QLatin1String("keep") && fit != QLatin1String("stretch"))
            fail(QStringLiteral("fit is keep or stretch"));
        i.keepAspect = fit == QLatin1String("keep");
        switch (i.kind) {
        case ReportItem::Text:
            i.content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
            return i;
        case ReportItem::Picture:
            i.content = text(QStringLiteral("field")).trimmed();
            i.file = text(QStringLiteral("file")).trimmed();
            if (i.content.isEmpty() == i.file.isEmpty())
                fail(QStringLiteral("a picture takes either a field or a file"));
            break;
        case ReportItem::RichText:
            i.content = required(QStringLiteral("field"));
            break;
        case ReportItem::Subreport:
            i.content = required(QStringLiteral("name"));
            break;
        default:
            break;
        }
        m_xml.skipCurrentElement();
        return i;
    }

    int alignment() const
    {
        static const QHash<QString, int> horizontal { { QStringLiteral("left"), Qt::AlignLeft },
            { QStringLiteral("center"), Qt::AlignHCenter }, { QStringLiteral("right"), Qt::AlignRight },
            { QStringLiteral("justify"), Qt::AlignJustify } };
        static const QHash<QString, int> vertical { { QStringLiteral("top"), Qt::AlignTop },
            { QStringLiteral("middle"), Qt::AlignVCenter }, { QStringLiteral("bottom"), Qt::AlignBottom } };
        const QString h = text(QStringLiteral("align"), QStringLiteral("left")).toLower();
        const QString v = text(QStringLiteral("valign"), QStringLiteral("top")).toLower();
        if (!horizontal.contains(h) || !vertical.contains(v))
            fail(QStringLiteral("align is left, center, right or justify; valign is top, middle or bottom"));
        return horizontal.value(h) | vertical.value(v);
    }

    // What can only be checked once the whole report is read.
    void check(const ReportDefinition &def) const
    {
        for (const ReportDataDef &d : def.data) {
            for (const QString &name : ReportSql::placeholders(d.sql)) {
                const bool declared = std::any_of(def.parameters.begin(), def.parameters.end(),
                    [&](const auto &p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; });
                if (!declared)
                    fail(QStringLiteral("the data uses :%1, which is no parameter of the report").arg(name));
            }
        }
        for (const ReportBand *b : { &def.pageHeader, &def.reportHeader, &def.detail, &def.noData,
                 &def.reportFooter, &def.pageFooter })
            checkPlacements(def, *b);
        for (const ReportGroupDef &g : def.groups) {
            checkPlacements(def, g.header);
            checkPlacements(def, g.footer);
        }
    }

    void checkPlacements(const ReportDefinition &def, const ReportBand &band) const
    {
        for (const ReportItem &i : band.items) {
            if (i.kind == ReportItem::Subreport && !def.subreport(i.content))
                fail(QStringLiteral("no sub-report is declared as %1").arg(i.content));
        }
    }

    QXmlStreamReader m_xml;
    QString m_folder;
    const FileResolver &m_resolver;
    int m_depth;
};

} // namespace

std::shared_ptr<const ReportDefinition> parse(
    const QByteArray &xml, const QString &folder, const FileResolver &resolver)
{
    return Parser(xml, folder, resolver, 0).run();
}

std::shared_ptr<const ReportDefinition> read(const QString &path, const FileResolver &resolver)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw RadError(QStringLiteral("The report template %1 cannot be read.").arg(path));
    try {
        return parse(f.readAll(), QFileInfo(path).absolutePath(), resolver);
    } catch (const RadError &e) {
        throw RadError(QFileInfo(path).fileName() + QStringLiteral(", ") + e.description(), path);
    }
}

} // namespace ReportTemplate
