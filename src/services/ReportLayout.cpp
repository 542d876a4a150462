/*
 * Lays a report run out into pages of drawing operations measured in dots. walk() goes through the
 * rows and groups and has a Measurer turn each band into fixed items, a growing item and the items
 * below it. The result goes to a Sink: PageBuilder sets it on the current page, breaking pages and
 * splitting growing items, while BlockSink collects the bands of a sub-report, which is itself a
 * growing item of the outer band. Page numbers are filled in by finish(), which must follow the
 * walk because the page count is not known before.
 */
#include "ReportLayout.h"

#include "RadError.h"
#include "Report.h"
#include "ReportFields.h"
#include "ReportFiles.h"
#include "RichText.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>
#include <optional>

namespace ReportLayout {
namespace {

// Template measures are in millimetres; one millimetre is about 47.24 dots.
constexpr double Mm = ReportDocument::DotsPerMm;
// Half a dot, about 0.01 mm: rounding differences up to this size neither force a page break nor
// count as a piece of their own.
constexpr double Epsilon = 0.5;
// Far above any page height, yet a quarter of the largest double, so that adding an offset to it
// cannot overflow to infinity.
constexpr double Unlimited = std::numeric_limits<double>::max() / 4;
using Scope = ReportScope;

QFont fontOf(const ReportFontStyle &style)
{
    QFont font(style.family);
    // Style sizes are in points, 72 to the inch: 10 pt is 10 * 1200 / 72 = 166.7, rounded to 167
    // dots. The lower bound of 1 is there because Qt rejects a pixel size of 0.
    font.setPixelSize(qMax(1, qRound(style.size * ReportDocument::DotsPerInch / 72.0)));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Text is measured at the documents' own resolution, so that it breaks the same way on
// paper, in a PDF and on screen.
QPaintDevice *referenceDevice()
{
    // Built once and kept until the program ends, since the text documents hold a pointer to it
    // and live on inside the finished report.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(ReportDocument::DotsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

double lineHeight(const QFont &font)
{
    return QFontMetricsF(font, referenceDevice()).lineSpacing();
}

ReportOp moved(ReportOp op, QPointF by)
{
    op.rect.translate(by);
    op.line.translate(by);
    return op;
}

void append(QList<ReportOp> &out, const QList<ReportOp> &ops, QPointF at)
{
    for (const ReportOp &op : ops)
        out.append(moved(op, at));
}

// The same for a band placed once: its items move onto the page instead of being copied.
void append(QList<ReportOp> &out, QList<ReportOp> &&ops, QPointF at)
{
    for (ReportOp &op : ops) {
        op.rect.translate(at);
        op.line.translate(at);
        out.append(std::move(op));
    }
}

// ---- items that grow ------------------------------------------------------------------------

// An item whose height comes from its content and which can continue on the next page.
class Grower
{
public:
    virtual ~Grower() = default;
    // The height of the whole content; it stays the same while take() hands out pieces, and
    // flatten() relies on that.
    virtual double height() const = 0;
    // The height of the next piece that take() would place.
    virtual double nextPiece() const = 0;
    // Places at `origin` the next piece that fits in `available` (with `force`, at least one
    // piece even when it does not fit) and returns its height; 0 when nothing fitted.
    virtual double take(double available, bool force, QPointF origin, QList<ReportOp> &out) = 0;
    virtual bool done() const = 0;
};

// Plain text, or a stored rich text (RTF, HTML or plain, with back-quotes for apostrophes),
// laid out at a width; it breaks between lines.
class TextGrower : public Grower
{
public:
    TextGrower(const QString &text, bool rich, const QFont &font, double width, int align)
    {
        // A blank text makes no document: the height stays 0 and done() holds from the start, so
        // take() adds nothing.
        if (text.trimmed().isEmpty())
            return;
        auto doc = std::make_shared<QTextDocument>();
        // Set before the text is laid out, so that line breaks and heights come out in report dots
        // and not in screen pixels.
        doc->documentLayout()->setPaintDevice(referenceDevice());
        doc->setDocumentMargin(0);
        doc->setDefaultFont(font);
        QTextOption option = doc->defaultTextOption();
        option.setAlignment(Qt::Alignment(align & Qt::AlignHorizontal_Mask));
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        doc->setDefaultTextOption(option);
        if (rich)
            RichText::loadStored(*doc, text);
        else
            doc->setPlainText(text);
        doc->setTextWidth(width);
        m_width = width;
        // The height and the breaks depend on the width, so they are read after it is set. From
        // here on the document must not change, as the drawn slices point into it by height.
        m_height = doc->size().height();
        m_breaks = breaks(*doc);
        m_doc = std::move(doc);
    }

    double height() const override { return m_height; }
    bool done() const override { return m_offset >= m_height - Epsilon; }

    double nextPiece() const override
    {
        // The tolerance skips the break at which the last piece ended, which would otherwise give
        // a piece of no height.
        const auto next = std::upper_bound(m_breaks.begin(), m_breaks.end(), m_offset + Epsilon);
        return next == m_breaks.end() ? 0 : *next - m_offset;
    }

    double take(double available, bool force, QPointF origin, QList<ReportOp> &out) override
    {
        if (done())
            return 0;
        // With breaks at 200, 400 and 600 and 450 available from offset 0, the search stops at 600
        // and the break before it, 400, becomes the bottom. From offset 400 with 100 available,
        // that break is 400 again: nothing fits, and take() returns 0 or, with `force`, places the
        // piece down to 600.
        auto end = std::upper_bound(m_breaks.begin(), m_breaks.end(), m_offset + available + Epsilon);
        double bottom = end == m_breaks.begin() ? m_offset : *(end - 1);
        if (bottom <= m_offset + Epsilon) {
            if (!force)
                return 0;
            bottom = m_offset + nextPiece();
        }
        ReportOp op;
        op.kind = ReportOp::Rich;
        op.rect = QRectF(origin, QSizeF(m_width, bottom - m_offset));
        // The slices share one document, which lives as long as the last page operation that
        // refers to it.
        op.document = m_doc;
        op.docTop = m_offset;
        out.append(op);
        m_offset = bottom;
        return op.rect.height();
    }

private:
    // The heights where a page may end: under a line, unless that cuts through a line beside
    // it (a table's other column).
    static QList<double> breaks(const QTextDocument &doc)
    {
        QList<std::pair<double, double>> lines;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            // A line's position is relative to its block, so the block's top is added to get
            // heights within the document.
            const double top = doc.documentLayout()->blockBoundingRect(b).top();
            const QTextLayout *layout = b.layout();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                lines.append({ top + line.y(), top + line.y() + line.height() });
            }
        }
        QList<double> out;
        for (const auto &line : lines) {
            const double y = line.second;
            // With a line from 0 to 200 in one column and one from 100 to 300 beside it, a break
            // at 200 would cut the second line and is dropped; 300 remains.
            const bool cuts = std::any_of(lines.begin(), lines.end(),
                [y](const auto &other) { return other.first < y - Epsilon && other.second > y + Epsilon; });
            if (!cuts)
                out.append(y);
        }
        // The full height is a break too, so the last piece takes in the space under the last line
        // and done() can be reached.
        out.append(doc.size().height());
        std::sort(out.begin(), out.end());
        // Lines side by side that end at the same height become one break. If the full height is
        // merged into the last line's end, the gap is under half a dot, which done() tolerates.
        out.erase(std::unique(out.begin(), out.end(), [](double a, double b) { return b - a < Epsilon; }),
            out.end());
        return out;
    }

    std::shared_ptr<QTextDocument> m_doc;
    QList<double> m_breaks;
    double m_width = 0;
    double m_height = 0;
    double m_offset = 0;
};

// One band of a sub-report, with its items relative to the band's own top-left corner.
struct Block
{
    double height = 0;
    QList<ReportOp> ops;
};

// A sub-report: its bands one under the other; it breaks between bands.
class BlockGrower : public Grower
{
public:
    explicit BlockGrower(QList<Block> blocks)
        : m_blocks(std::move(blocks))
    {
        for (const Block &b : m_blocks)
            m_height += b.height;
    }

    double height() const override { return m_height; }
    bool done() const override { return m_next >= m_blocks.size(); }
    double nextPiece() const override { return done() ? 0 : m_blocks.at(m_next).height; }

    double take(double available, bool force, QPointF origin, QList<ReportOp> &out) override
    {
        double used = 0;
        while (!done()) {
            const Block &b = m_blocks.at(m_next);
            // Three blocks of 300 with 700 available: two are placed and 600 is returned. `force`
            // lets a block through while no height has been used, so a block taller than a page
            // still gets placed.
            if (used + b.height > available + Epsilon && !(force && used == 0))
                break;
            append(out, b.ops, origin + QPointF(0, used));
            used += b.height;
            ++m_next;
        }
        return used;
    }

private:
    QList<Block> m_blocks;
    qsizetype m_next = 0;
    double m_height = 0;
};

// ---- bands ----------------------------------------------------------------------------------

// A band measured for one row: its fixed items, and the item that grows with what lies below it.
struct Measured
{
    QList<ReportOp> head; // relative to the band's top-left corner
    QList<ReportOp> below; // relative to the bottom the growing item was given
    std::unique_ptr<Grower> grower;
    QPointF growerAt;
    // The height the template gives the growing item; shorter content does not pull up what lies
    // below.
    double growerDeclared = 0;
    // The lowest edge of the fixed items or, when nothing grows, the height of the whole band.
    double headHeight = 0;
    // From the growing item's declared bottom to the band's declared bottom, blank space included.
    double belowHeight = 0;

    double height() const
    {
        if (!grower)
            return headHeight;
        // A growing item at 100, declared 200 high with content of 500 and 50 below, needs 650.
        // With content of 120 it needs 100 + 200 + 50 = 350, and fixed items reaching 400 beside
        // it would then decide.
        return std::max(headHeight, growerAt.y() + std::max(growerDeclared, grower->height()) + belowHeight);
    }
};

// Places the whole band at `at`, moving its items, and returns its height.
double flatten(Measured &m, QPointF at, QList<ReportOp> &out)
{
    append(out, std::move(m.head), at);
    if (m.grower) {
        // With unlimited room one call places the whole content, so no loop is needed here.
        const double used = std::max(m.growerDeclared, m.grower->take(Unlimited, true, at + m.growerAt, out));
        append(out, std::move(m.below), at + QPointF(0, m.growerAt.y() + used));
    }
    // Still right after the items have moved out, because height() reads stored heights and the
    // grower's total, not the item lists.
    return m.height();
}

// Turns bands of one run into Measured ones for a given body width. It keeps references to the run
// and pointers to its items, so the run must stay in place while the Measurer is in use.
class Measurer
{
public:
    Measurer(const ReportRun &run, const QDateTime &printedAt, double width)
        : m_run(run)
        , m_fields(run, printedAt)
        , m_printedAt(printedAt)
        , m_width(width)
    {
    }

    const ReportFields &fields() const { return m_fields; }

    std::optional<Measured> band(const ReportBand &band, const Scope &s) const
    {
        // No value at all, as opposed to an empty band: the caller then places nothing and uses no
        // height.
        if (!band.present || !m_fields.shown(band.when, s))
            return std::nullopt;
        Measured m;
        const ReportItem *growing = nullptr;
        QRectF growerRect;
        double declared = band.height * Mm;
        // Each item's condition is read once a row: it may name a field of other data.
        QVarLengthArray<bool, 32> shown;
        for (const ReportItem &item : band.items)
            shown.append(m_fields.shown(item.when, s));
        m.head.reserve(band.items.size());
        // A first pass finds the growing item and the band's full height. The second pass needs
        // both, as an item listed before the growing one may still lie below it.
        for (qsizetype i = 0; i < band.items.size(); ++i) {
            const ReportItem &item = band.items.at(i);
            if (!shown.at(i))
                continue;
            const QRectF r = rectOf(item);
            if (item.isGrower()) {
                growing = &item;
                growerRect = r;
                declared = std::max(declared, r.bottom());
                continue;
            }
            // A line may be drawn upwards, which makes its rectangle's height negative, so the
            // lower of its two ends counts.
            declared = std::max(
                declared, item.kind == ReportItem::Line ? std::max(r.top(), r.bottom()) : r.bottom());
        }
        for (qsizetype i = 0; i < band.items.size(); ++i) {
            const ReportItem &item = band.items.at(i);
            if (&item == growing || !shown.at(i))
                continue;
            const QRectF r = rectOf(item);
            // Items that start under the growing item move down with it; those beside it stay.
            const double top = std::min(r.top(), r.bottom());
            // With a growing item from 10 to 20 mm, an item at 20 mm moves down and one at 15 mm
            // stays. The second test matters when the growing item is declared with no height: an
            // item that starts level with it is beside it, not below.
            const bool below
                = growing && top >= growerRect.bottom() - Epsilon && top > growerRect.top() + Epsilon;
            QList<ReportOp> &target = below ? m.below : m.head;
            // Items below are stored relative to the growing item's declared bottom: one that
            // starts 2 mm under it gets a top of 2 mm, whatever the content's height turns out to
            // be.
            const QPointF shift = below ? QPointF(0, -growerRect.bottom()) : QPointF();
            addOps(item, r, s, shift, target);
            if (!below)
                m.headHeight = std::max(m.headHeight, std::max(r.top(), r.bottom()));
        }
        if (growing) {
            m.grower = grower(*growing, growerRect, s);
            m.growerAt = growerRect.topLeft();
            m.growerDeclared = growerRect.height();
            // A band of 40 mm whose growing item is declared to end at 30 mm keeps 10 mm under the
            // content, even if no item stands there.
            m.belowHeight = std::max(0.0, declared - growerRect.bottom());
        } else {
            m.headHeight = declared;
        }
        return m;
    }

private:
    // An item's font and its line's height, the same for every row: made and measured once.
    struct ItemFont
    {
        QFont font;
        double lineHeight = 0;
    };
    const ItemFont &fontFor(const ReportItem &item) const
    {
        // Keyed by the item's address, which works as long as the definition's items are not
        // moved. The returned reference holds until the next font is inserted.
        auto found = m_fonts.constFind(&item);
        if (found == m_fonts.constEnd()) {
            const QFont font = fontOf(item.font);
            found = m_fonts.insert(&item, ItemFont { font, lineHeight(font) });
        }
        return *found;
    }

    QRectF rectOf(const ReportItem &item) const
    {
        // A line's rectangle carries its two end points, so negative widths and heights are kept
        // here and not clamped as below.
        if (item.kind == ReportItem::Line)
            return QRectF(item.rect.topLeft() * Mm, item.rect.bottomRight() * Mm);
        const double x = item.rect.x() * Mm;
        // A negative width reaches to the right edge of the body: at x = 150 mm in a body of 190
        // mm the item is 40 mm wide.
        const double width = item.rect.width() < 0 ? m_width - x : item.rect.width() * Mm;
        double height = item.rect.height() * Mm;
        // A text starts with one line of its font, the other kinds with no height; content that
        // grows adds to this later.
        if (item.autoHeight)
            height = item.kind == ReportItem::Text ? fontFor(item).lineHeight : 0;
        return QRectF(x, item.rect.y() * Mm, std::max(0.0, width), height);
    }

    // Adds what the item draws to `out`, moved by `shift`.
    void addOps(
        const ReportItem &item, const QRectF &r, const Scope &s, QPointF shift, QList<ReportOp> &out) const
    {
        const auto add = [&](ReportOp &&op) {
            op.rect.translate(shift);
            op.line.translate(shift);
            out.append(std::move(op));
        };
        const double pen = item.pen * Mm;
        switch (item.kind) {
        case ReportItem::Text: {
            // Made with its font: a default font would be made and dropped for every row.
            ReportOp op { .kind = ReportOp::Text,
                .rect = r,
                .line = {},
                .font = fontFor(item).font,
                .flags = item.align | (item.wrap ? int(Qt::TextWordWrap) : 0),
                .text = m_fields.expand(item.content, s),
                .pen = pen,
                .image = {},
                .document = {},
                .docTop = 0 };
            if (item.border) {
                // Copied before the text's rectangle is narrowed, so the frame keeps the full
                // size. It is added first and thus drawn beneath the text, which is inset by the
                // pen and half a millimetre on both sides.
                ReportOp frame = op;
                frame.kind = ReportOp::Box;
                frame.text.clear();
                add(std::move(frame));
                op.rect.adjust(pen + Mm / 2, 0, -pen - Mm / 2, 0);
            }
            add(std::move(op));
            return;
        }
        case ReportItem::Line: {
            ReportOp op;
            op.kind = ReportOp::Line;
            op.line = QLineF(r.topLeft(), r.bottomRight());
            op.pen = pen;
            add(std::move(op));
            return;
        }
        case ReportItem::Box: {
            ReportOp op;
            op.kind = ReportOp::Box;
            op.rect = r;
            op.pen = pen;
            add(std::move(op));
            return;
        }
        case ReportItem::Picture: {
            const QImage image = picture(item, s);
            // A missing picture draws nothing, but its place still counts in the band's height,
            // which was taken from the template.
            if (image.isNull() || r.isEmpty())
                return;
            ReportOp op;
            op.kind = ReportOp::Image;
            op.rect = r;
            op.pen = pen;
            op.image = image;
            if (item.keepAspect) {
                // A picture of 400 x 200 in a square of 100 becomes 100 x 50, centred with 25 free
                // above and below.
                const QSizeF size = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                op.rect = QRectF(r.center() - QPointF(size.width(), size.height()) / 2, size);
            }
            add(std::move(op));
            return;
        }
        default:
            return;
        }
    }

    QImage picture(const ReportItem &item, const Scope &s) const
    {
        // A file named in the template takes precedence and is sought from the definition's
        // folder. Otherwise the field must hold a byte array; a value of another type gives no
        // picture.
        if (!item.file.isEmpty()) {
            const QString path = ReportFiles::findFile(QDir(m_run.definition->folder).filePath(item.file));
            return path.isEmpty() ? QImage() : QImage(path);
        }
        const QVariant v = m_fields.value(item.content, s);
        return v.typeId() == QMetaType::QByteArray ? QImage::fromData(v.toByteArray()) : QImage();
    }

    std::unique_ptr<Grower> grower(const ReportItem &item, const QRectF &r, const Scope &s) const
    {
        const QFont &font = fontFor(item).font;
        switch (item.kind) {
        case ReportItem::RichText: {
            // The content here is one field expression without braces, read raw; the default case
            // below expands a text with braces instead.
            const QString text = m_fields.value(item.content, s).toString();
            return std::make_unique<TextGrower>(text, true, font, r.width(), item.align);
        }
        case ReportItem::Subreport:
            return std::make_unique<BlockGrower>(subreport(item.content, r.width()));
        default:
            return std::make_unique<TextGrower>(
                m_fields.expand(item.content, s), false, font, r.width(), item.align);
        }
    }

    QList<Block> subreport(const QString &name, double width) const;

    const ReportRun &m_run;
    ReportFields m_fields;
    QDateTime m_printedAt;
    double m_width;
    mutable QHash<const ReportItem *, ItemFont> m_fonts;
};

// Where measured bands go: onto pages, or into the blocks of a sub-report.
class Sink
{
public:
    virtual ~Sink() = default;
    virtual void band(Measured m) = 0;
    // These do nothing by default, so group entries and forced page breaks inside a sub-report
    // have no effect.
    virtual void groupStarts(int, const QString &) { }
    virtual void breakPage() { }
    virtual void nextRow(const Scope &) { }
};

class BlockSink : public Sink
{
public:
    QList<Block> blocks;
    void band(Measured m) override
    {
        Block b;
        b.height = flatten(m, QPointF(), b.ops);
        blocks.append(std::move(b));
    }
};

void walk(const ReportRun &run, const Measurer &measurer, Sink &sink);

QList<Block> Measurer::subreport(const QString &name, double width) const
{
    // Names are looked up in lower case. An unknown name gives no blocks, and the growing item
    // then has no content height.
    const std::shared_ptr<const ReportRun> sub = m_run.subreports.value(name.toLower());
    if (!sub)
        return {};
    BlockSink sink;
    // The sub-report is measured with its own run and fields, at the width of the item that holds
    // it and with the same print time. The temporary Measurer lives until walk() returns.
    walk(*sub, Measurer(*sub, m_printedAt, width), sink);
    return sink.blocks;
}

// The order of a report: report header, then per row the footers of the groups that end and
// the headers of those that start, the detail, and at the end the open footers and the
// report footer.
void walk(const ReportRun &run, const Measurer &measurer, Sink &sink)
{
    const ReportDefinition &def = *run.definition;
    const int n = run.main.count();
    const int groupCount = int(def.groups.size());
    auto place = [&](const ReportBand &band, const Scope &s) {
        if (std::optional<Measured> m = measurer.band(band, s))
            sink.band(std::move(*m));
    };
    // The group's field is evaluated for a single row and compared as text, so even a total in it
    // would cover that row alone.
    auto key = [&](int group, int row) {
        return measurer.fields().value(def.groups.at(group).field, Scope { row, row, row }).toString();
    };
    // Outer groups are compared as well: room 1 of ward A and room 1 of ward B have the same room
    // key but are different groups.
    auto sameUpTo = [&](int group, int a, int b) {
        for (int g = 0; g <= group; ++g) {
            if (key(g, a) != key(g, b))
                return false;
        }
        return true;
    };

    // The header reads the first row and totals the whole report; without rows, row -1 makes its
    // columns empty.
    place(def.reportHeader, Scope { n > 0 ? 0 : -1, 0, n - 1 });
    if (n == 0)
        place(def.noData, Scope { -1, 0, -1 });
    QList<int> starts(groupCount, 0);
    for (int r = 0; r < n; ++r) {
        int changed = 0;
        // `changed` becomes the outermost group whose key differs from the row before; groupCount
        // means none does. For the first row it stays 0, so every group opens.
        if (r > 0) {
            changed = groupCount;
            for (int g = 0; g < groupCount && changed == groupCount; ++g) {
                if (key(g, r) != key(g, r - 1))
                    changed = g;
            }
            // Inner groups close before outer ones. A footer reads the last row of the ended group
            // and totals from where that group started.
            for (int g = groupCount - 1; g >= changed; --g)
                place(def.groups.at(g).footer, Scope { r - 1, starts[g], r - 1 });
        }
        // Announced after the old footers and before the new headers: a page begun by a footer is
        // still headed by the old row, one begun for the new group by the new row.
        sink.nextRow(Scope { r, 0, n - 1 });
        for (int g = changed; g < groupCount; ++g) {
            starts[g] = r;
            int end = r;
            // Looks ahead to the group's last row, so that a header can already show totals. For
            // the keys A, A, B the header at row 0 covers rows 0 to 1.
            while (end + 1 < n && sameUpTo(g, r, end + 1))
                ++end;
            if (def.groups.at(g).newPage && r > 0)
                sink.breakPage();
            // Comes before the header is placed, so that the entry gets the page on which that
            // header lands.
            sink.groupStarts(g, key(g, r));
            place(def.groups.at(g).header, Scope { r, r, end });
        }
        place(def.detail, Scope { r, 0, n - 1 });
    }
    // The last row has no successor to close its groups, so their footers are placed here, inner
    // ones first.
    for (int g = groupCount - 1; g >= 0 && n > 0; --g)
        place(def.groups.at(g).footer, Scope { n - 1, starts[g], n - 1 });
    place(def.reportFooter, Scope { n - 1, 0, n - 1 });
}

// ---- pages ----------------------------------------------------------------------------------

class PageBuilder : public Sink
{
public:
    // `first` is the scope for the first page's header, which is placed in this constructor before
    // walk() has announced a row.
    PageBuilder(const ReportRun &run, const Measurer &measurer, ReportDocument &doc, const Scope &first)
        : m_def(*run.definition)
        , m_measurer(measurer)
        , m_doc(doc)
        , m_next(first)
        , m_last(first)
    {
        m_pageHeight = m_def.pageSizeMm().height() * Mm;
        m_left = m_def.margins.left() * Mm;
        // Measured once, without a row, to reserve the same height on each page. It must come
        // before startPage(), which subtracts it from the body.
        if (std::optional<Measured> footer = measurer.band(m_def.pageFooter, Scope {}))
            m_footerHeight = footer->height();
        startPage();
    }

    void finish()
    {
        finishPage();
        const QString count = QString::number(m_doc.pageCount());
        for (int i = 0; i < m_doc.pageCount(); ++i) {
            const QString number = QString::number(i + 1);
            for (ReportOp &op : m_doc.pages[i].ops) {
                // The quick test for the marker character spares most texts the two replacements.
                // On the second of five pages the markers become "2" and "5".
                if (op.kind == ReportOp::Text && op.text.contains(QChar(1)))
                    op.text.replace(ReportFields::PageMarker, number)
                        .replace(ReportFields::PageCountMarker, count);
            }
        }
    }

    void nextRow(const Scope &s) override { m_next = s; }
    void groupStarts(int level, const QString &text) override { m_pendingGroups.append({ level, text, 0 }); }
    void breakPage() override
    {
        // At the top of a fresh page a forced break would leave an empty page behind.
        if (!atTop())
            newPage();
    }

    void band(Measured m) override
    {
        const double total = m.height();
        // A band that does not fit moves to a new page, unless this one is still fresh or the
        // band's growing item can begin here.
        if (!fits(total) && !atTop() && !(m.grower && canSplit(m)))
            newPage();
        // After the possible page break and before placing, so that the entries name the page
        // where the band begins.
        notePendingGroups();
        // A band without a growing item cannot be split, so it is placed whole even when it is
        // taller than the body.
        if (fits(total) || !m.grower) {
            m_y += flatten(m, QPointF(m_left, m_y), page().ops);
            m_last = m_next;
            return;
        }
        split(m);
        m_last = m_next;
    }

private:
    // Fetched anew at each use, because adding a page may move the pages in memory and leave an
    // older reference dangling.
    ReportPage &page() { return m_doc.pages.last(); }
    // The top is the line under the page header, so a page that holds just its header counts as
    // fresh.
    bool atTop() const { return m_y <= m_bodyTop + Epsilon; }
    bool fits(double height) const { return m_y + height <= m_bodyBottom + Epsilon; }

    // Whether the growing item's first piece, and what stands above it, fit on this page.
    bool canSplit(const Measured &m) const { return fits(m.growerAt.y() + m.grower->nextPiece()); }

    void split(Measured &m)
    {
        const double top = m_y;
        const int firstPage = m_doc.pageCount();
        // The fixed items stay together on the first page; what continues on later pages is the
        // growing item.
        append(page().ops, m.head, QPointF(m_left, top));
        double y = top + m.growerAt.y();
        while (true) {
            // Forced at the top of the body alone: a piece taller than a page would otherwise be
            // refused on each new page and the loop would not end. Further down, a refused piece
            // simply waits for the next page.
            const bool force = y <= m_bodyTop + Epsilon;
            y += m.grower->take(m_bodyBottom - y, force, QPointF(m_left + m.growerAt.x(), y), page().ops);
            if (m.grower->done())
                break;
            newPage();
            y = m_bodyTop;
        }
        // The fixed items hold the position down just on the page they stand on; after a break
        // they no longer matter.
        if (m_doc.pageCount() == firstPage)
            y = std::max(y, top + m.headHeight);
        m_y = y;
        if (m.belowHeight > Epsilon || !m.below.isEmpty()) {
            // What lies below is not split: if it does not fit under the content, it moves to the
            // next page as a whole.
            if (!fits(m.belowHeight) && !atTop())
                newPage();
            append(page().ops, m.below, QPointF(m_left, m_y));
            m_y += m.belowHeight;
        }
    }

    void notePendingGroups()
    {
        for (ReportGroupEntry entry : std::as_const(m_pendingGroups)) {
            entry.page = m_doc.pageCount() - 1;
            m_doc.groups.append(entry);
        }
        m_pendingGroups.clear();
    }

    void startPage()
    {
        // A report's pages hold about as many items as the page before: made room for at once
        // instead of growing item by item.
        const qsizetype before = m_doc.pages.isEmpty() ? 0 : page().ops.size();
        m_doc.pages.append(ReportPage());
        page().ops.reserve(before);
        m_y = m_def.margins.top() * Mm;
        // The header shows the row about to be placed, and the body begins where the header ends,
        // so a header that grows shortens the body.
        if (std::optional<Measured> header = m_measurer.band(m_def.pageHeader, m_next))
            m_y += flatten(*header, QPointF(m_left, m_y), page().ops);
        m_bodyTop = m_y;
        // On a page of 297 mm with a bottom margin of 10 mm and a footer of 8 mm, the body ends at
        // 279 mm.
        m_bodyBottom = m_pageHeight - m_def.margins.bottom() * Mm - m_footerHeight;
    }

    void finishPage()
    {
        // The footer shows the last row placed on the page, not the coming one, and stands at the
        // body's bottom even when the page is not full.
        if (std::optional<Measured> footer = m_measurer.band(m_def.pageFooter, m_last))
            flatten(*footer, QPointF(m_left, m_bodyBottom), page().ops);
    }

    void newPage()
    {
        // The order matters: finishPage() writes to the last page of the list, which startPage()
        // replaces with a new one.
        finishPage();
        startPage();
    }

    const ReportDefinition &m_def;
    const Measurer &m_measurer;
    ReportDocument &m_doc;
    QList<ReportGroupEntry> m_pendingGroups;
    // The row about to be placed, for page headers; m_last is the row already placed, for page
    // footers. They differ when a page breaks between two rows.
    Scope m_next;
    Scope m_last;
    double m_pageHeight = 0;
    double m_left = 0;
    double m_footerHeight = 0;
    // Where the next band goes, in dots from the top of the page.
    double m_y = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
};

} // namespace

ReportDocument layout(const ReportRun &run, const QDateTime &printedAt)
{
    ReportDocument doc;
    doc.title = run.definition->title.isEmpty() ? run.name : run.definition->title;
    doc.layout = QPageLayout(run.definition->pageSize, run.definition->orientation, QMarginsF());
    // Must outlive `pages`, which keeps a reference to it for the headers and footers of later
    // pages.
    const Measurer measurer(run, printedAt, run.definition->bodyWidth() * Mm);
    const int rows = run.main.count();
    PageBuilder pages(run, measurer, doc, Scope { rows > 0 ? 0 : -1, 0, rows - 1 });
    walk(run, measurer, pages);
    // Adds the last page's footer before the markers are replaced, so that page numbers in that
    // footer are filled in too.
    pages.finish();
    return doc;
}

} // namespace ReportLayout
