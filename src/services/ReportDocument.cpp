#include "ReportDocument.h"

#include "FreedMemory.h"
#include "RadError.h"
#include "ReportPdfParts.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>

#include <QHash>

#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// A font keeps the engine of the first thread that used it: a PDF's parts are painted on several
// threads, each with copies of its own.
QFont ownCopy(const QFont &font)
{
    QFont copy = font;
    if (font.pixelSize() > 0)
        copy.setPixelSize(font.pixelSize());
    else
        copy.setPointSizeF(font.pointSizeF());
    return copy;
}

// The one-line texts shaped by the parts of a PDF written on several threads, in plain numbers:
// a text drawn in several parts (a name, an exam, a date) is shaped by the first part to draw it
// when all its glyphs come from its own font, undecorated.
class SharedShapes
{
public:
    struct Shape
    {
        double width = 0;
        double ascent = 0;
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    using Texts = QHash<QString, Shape>;

    Texts *of(const QString &fontKey)
    {
        const std::lock_guard lock(m_mutex);
        return &m_fonts[fontKey];
    }
    std::optional<Shape> find(const Texts &texts, const QString &text) const
    {
        const std::lock_guard lock(m_mutex);
        const auto found = texts.constFind(text);
        return found == texts.constEnd() ? std::nullopt : std::optional(*found);
    }
    void add(Texts &texts, const QString &text, Shape shape)
    {
        const std::lock_guard lock(m_mutex);
        texts.insert(text, std::move(shape));
    }

private:
    mutable std::mutex m_mutex;
    std::map<QString, Texts> m_fonts; // by font key; a font's texts stay where they are
};

// The metrics of each font on the device being painted, with the widths of the texts measured
// so far: a long report repeats its names, exams and dates on every page.
// For a PDF file, each text is also shaped once into its glyphs, drawn again wherever it repeats.
class PageFonts
{
public:
    enum Shaping { ShapedEachTime, ShapedOnce };
    explicit PageFonts(QPaintDevice *device, Shaping shaping = ShapedEachTime, SharedShapes *shared = nullptr)
        : m_device(device)
        , m_shaping(shaping)
        , m_shared(shared)
    {
    }
    // One line of text as measured, and as shaped when it is shaped once.
    struct Line
    {
        double width = 0;
        double ascent = 0; // of the shaped line: its glyphs stand on this much below its top
        QList<QGlyphRun> glyphs;
        bool breaks = false; // holds a line break: laid out as a paragraph, never measured here
    };
    struct Font
    {
        QFont font; // as the report gives it
        QFont own; // drawn with: this thread's copy
        QFontMetricsF metrics;
        QHash<QString, Line> lines;
        QFont onDevice; // shapes without looking its engine up again for every text
        QRawFont raw; // of the font on the device, for texts shaped by other parts
        SharedShapes::Texts *shared = nullptr;
    };
    static bool mayBeOneLine(const ReportOp &op)
    {
        return op.kind == ReportOp::Text && !(op.flags & (Qt::TextWordWrap | Qt::AlignJustify));
    }
    Font &of(const QFont &font)
    {
        // A page's texts come in runs of one font: the same font as the text before is found
        // without building its key.
        if (m_last && m_last->font == font)
            return *m_last;
        const QString key = font.key();
        auto found = m_fonts.find(key);
        if (found == m_fonts.end()) {
            const QFont own = m_shaping == ShapedOnce ? ownCopy(font) : font;
            const QFont onDevice(own, m_device);
            found = m_fonts
                        .emplace(key,
                            Font { font, own, QFontMetricsF(own, m_device), {}, onDevice,
                                m_shared ? QRawFont::fromFont(onDevice) : QRawFont(),
                                m_shared ? m_shared->of(key) : nullptr })
                        .first;
        }
        m_last = &found->second;
        return found->second;
    }
    const Line &line(Font &f, const QString &text)
    {
        auto found = f.lines.constFind(text);
        if (found == f.lines.constEnd())
            found = f.lines.insert(text, measured(f, text));
        return *found;
    }
    bool shapedOnce() const { return m_shaping == ShapedOnce; }

    // Glyphs of plain texts in one font are drawn together: the writer's cost is per text drawn
    // more than per glyph. A run with a decoration (underline) is drawn alone.
    void draw(QPainter &painter, const QGlyphRun &run, const QPointF &origin)
    {
        if (run.flags() != QGlyphRun::GlyphRunFlags()) {
            flush(painter);
            painter.drawGlyphRun(origin, run);
            return;
        }
        if (!m_indexes.isEmpty() && !(run.rawFont() == m_batchFont))
            flush(painter);
        m_batchFont = run.rawFont();
        m_indexes += run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const qsizetype at = m_positions.size();
        m_positions.resize(at + positions.size());
        QPointF *out = m_positions.data() + at;
        for (const QPointF &p : positions)
            *out++ = p + origin;
    }
    void flush(QPainter &painter)
    {
        if (m_indexes.isEmpty())
            return;
        {
            QGlyphRun batch;
            batch.setRawFont(m_batchFont);
            batch.setGlyphIndexes(m_indexes);
            batch.setPositions(m_positions);
            painter.drawGlyphRun(QPointF(0, 0), batch);
        }
        // Emptied once the run that shared them is gone: the next batch fills the same memory.
        m_indexes.resize(0);
        m_positions.resize(0);
    }

private:
    Line measured(const Font &f, const QString &text) const
    {
        Line l;
        if (text.contains(QLatin1Char('\n'))) {
            l.breaks = true;
            return l;
        }
        if (m_shaping == ShapedEachTime) {
            l.width = f.metrics.horizontalAdvance(text);
            return l;
        }
        // Measured by its shaped line: shaping a text is most of its cost, done once.
        if (!f.shared)
            return shaped(text, f.onDevice, m_device);
        if (const std::optional<SharedShapes::Shape> shape = m_shared->find(*f.shared, text))
            return lineOf(f, *shape);
        l = shaped(text, f.onDevice, m_device);
        share(f, text, l);
        return l;
    }

    // A text another part has shaped, drawn with this thread's font.
    static Line lineOf(const Font &f, const SharedShapes::Shape &shape)
    {
        Line l;
        l.width = shape.width;
        l.ascent = shape.ascent;
        if (!shape.indexes.isEmpty()) {
            QGlyphRun run;
            run.setRawFont(f.raw);
            run.setGlyphIndexes(shape.indexes);
            run.setPositions(shape.positions);
            l.glyphs = { run };
        }
        return l;
    }

    void share(const Font &f, const QString &text, const Line &l) const
    {
        if (l.glyphs.isEmpty()) {
            m_shared->add(*f.shared, text, { l.width, l.ascent, {}, {} });
            return;
        }
        const QGlyphRun &run = l.glyphs.constFirst();
        if (l.glyphs.size() == 1 && run.flags() == QGlyphRun::GlyphRunFlags() && run.rawFont() == f.raw)
            m_shared->add(*f.shared, text, { l.width, l.ascent, run.glyphIndexes(), run.positions() });
    }

    static Line shaped(const QString &text, const QFont &font, QPaintDevice *device)
    {
        QTextLayout layout(text, font, device);
        // Keeps the glyphs shaped while laying the line out for the glyph runs read after it,
        // which would otherwise shape the text a second time.
        layout.setCacheEnabled(true);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        Line l;
        l.width = line.horizontalAdvance();
        l.ascent = line.ascent();
        l.glyphs = layout.glyphRuns();
        return l;
    }

    QPaintDevice *m_device;
    Shaping m_shaping;
    SharedShapes *m_shared;
    std::map<QString, Font> m_fonts;
    Font *m_last = nullptr;
    QRawFont m_batchFont;
    QList<quint32> m_indexes;
    QList<QPointF> m_positions;
};

// Most texts of a report are one line that fits its box: placed by the font's metrics instead
// of being laid out one by one, which keeps a long report quick to print. Returns false for a
// text that wraps, holds several lines or does not fit, which is laid out as usual.
bool drawOneLine(QPainter &painter, const ReportOp &op, PageFonts &fonts)
{
    if (!PageFonts::mayBeOneLine(op))
        return false;
    PageFonts::Font &font = fonts.of(op.font);
    const QFontMetricsF &fm = font.metrics;
    const PageFonts::Line &line = fonts.line(font, op.text);
    const double width = line.width;
    if (line.breaks || width > op.rect.width() || fm.height() > op.rect.height())
        return false;
    double x = op.rect.left();
    if (op.flags & Qt::AlignRight)
        x = op.rect.right() - width;
    else if (op.flags & Qt::AlignHCenter)
        x = op.rect.left() + (op.rect.width() - width) / 2;
    double y = op.rect.top() + fm.ascent();
    if (op.flags & Qt::AlignBottom)
        y = op.rect.bottom() - fm.descent();
    else if (op.flags & Qt::AlignVCenter)
        y = op.rect.top() + (op.rect.height() - fm.height()) / 2 + fm.ascent();
    if (!fonts.shapedOnce()) {
        if (painter.font() != font.own)
            painter.setFont(font.own);
        painter.drawText(QPointF(x, y), op.text);
        return true;
    }
    for (const QGlyphRun &run : line.glyphs)
        fonts.draw(painter, run, QPointF(x, y - line.ascent));
    return true;
}

} // namespace

QSizeF ReportDocument::pageSizeDots() const
{
    return layout.fullRect(QPageLayout::Millimeter).size() * DotsPerMm;
}

namespace {

void paintReportPage(QPainter &painter, const ReportPage &page, double scale, PageFonts &fonts)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    painter.setBrush(Qt::NoBrush);
    double pen = -1;
    for (const ReportOp &op : page.ops) {
        if (op.pen != pen) {
            fonts.flush(painter);
            pen = op.pen;
            painter.setPen(QPen(Qt::black, pen));
        }
        if (op.kind == ReportOp::Text && drawOneLine(painter, op, fonts))
            continue;
        fonts.flush(painter);
        switch (op.kind) {
        case ReportOp::Text: {
            const QFont &font = fonts.of(op.font).own;
            if (painter.font() != font)
                painter.setFont(font);
            painter.drawText(op.rect, op.flags, op.text);
            break;
        }
        case ReportOp::Line:
            painter.drawLine(op.line);
            break;
        case ReportOp::Box:
            painter.drawRect(op.rect);
            break;
        case ReportOp::Image:
            painter.drawImage(op.rect, op.image);
            break;
        case ReportOp::Rich: {
            painter.save();
            painter.translate(op.rect.left(), op.rect.top() - op.docTop);
            const QRectF slice(0, op.docTop, op.rect.width(), op.rect.height());
            painter.setClipRect(slice);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = slice;
            op.document->documentLayout()->draw(&painter, context);
            painter.restore();
            break;
        }
        }
    }
    fonts.flush(painter);
    painter.restore();
}

} // namespace

void ReportDocument::paintPage(QPainter &painter, int index, double deviceDpi) const
{
    PageFonts fonts(painter.device());
    paintReportPage(painter, pages.at(index), deviceDpi / DotsPerInch, fonts);
}

QImage ReportDocument::pageImage(int index, double zoom) const
{
    const double dpi = 96.0 * zoom;
    const QSizeF size = pageSizeDots() * (dpi / DotsPerInch);
    QImage image(qMax(1, qRound(size.width())), qMax(1, qRound(size.height())), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, index, dpi);
    return image;
}

namespace {

// Writes the pages `first` to `last` (indexes into the document's pages) as one PDF file into
// `device`. Returns false when the writer cannot write there.
bool writePdfPages(
    const ReportDocument &doc, QIODevice *device, const int *first, const int *last, SharedShapes *shared)
{
    QPdfWriter writer(device);
    writer.setResolution(int(ReportDocument::DotsPerInch));
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Radiology Information System"));
    if (!writer.setPageLayout(doc.layout))
        throw RadError(
            QStringLiteral("The page layout of ") + doc.title + QStringLiteral(" cannot be written to PDF."));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    PageFonts fonts(&writer, PageFonts::ShapedOnce, shared);
    for (const int *page = first; page != last; ++page) {
        if (page != first)
            writer.newPage();
        paintReportPage(painter, doc.pages.at(*page), 1.0, fonts);
    }
    return painter.end();
}

// Shaping the texts and Qt's writing and compressing of each page take a long report's time,
// page by page: its pages are written in parts on several threads and the parts joined.
int pdfPartsFor(const ReportDocument &doc, qsizetype pages)
{
    // Below this many pages a part costs more in its own fonts and thread than it saves.
    constexpr int PagesPerPart = 8;
    const int parts = int(qMin<qsizetype>(QThread::idealThreadCount(), pages / PagesPerPart));
    if (parts < 2)
        return 1;
    // A rich text's document lays itself out while it is drawn: it is drawn on one thread.
    for (const ReportPage &page : doc.pages) {
        for (const ReportOp &op : page.ops) {
            if (op.kind == ReportOp::Rich)
                return 1;
        }
    }
    return parts;
}

} // namespace

namespace {

RadError pdfNotWritten(const QString &path)
{
    return RadError(QStringLiteral("The file ") + path + QStringLiteral(" cannot be written."));
}

// The pages `order` written in `parts` parts, each on a thread of its own, and joined; none when
// the parts are not laid out as the joiner knows Qt's files (another Qt): one writer then writes them.
std::optional<QByteArray> pdfWrittenInParts(
    const ReportDocument &doc, const std::vector<int> &order, int parts, const QString &path)
{
    std::vector<QByteArray> written(static_cast<size_t>(parts));
    std::vector<std::exception_ptr> failed(static_cast<size_t>(parts));
    SharedShapes shared;
    const auto writePart = [&](int part) {
        try {
            QBuffer buffer(&written[size_t(part)]);
            buffer.open(QIODevice::WriteOnly);
            const int *first = order.data() + order.size() * size_t(part) / size_t(parts);
            const int *last = order.data() + order.size() * size_t(part + 1) / size_t(parts);
            if (!writePdfPages(doc, &buffer, first, last, &shared))
                throw pdfNotWritten(path);
        } catch (...) {
            failed[size_t(part)] = std::current_exception();
        }
    };
    std::vector<std::unique_ptr<QThread>> threads;
    for (int part = 1; part < parts; ++part) {
        threads.emplace_back(QThread::create(writePart, part));
        threads.back()->start();
    }
    writePart(0);
    for (const auto &thread : threads)
        thread->wait();
    for (const std::exception_ptr &failure : failed) {
        if (failure)
            std::rethrow_exception(failure);
    }
    try {
        return ReportPdfParts::join(QList<QByteArray>(written.begin(), written.end()));
    } catch (const RadError &) {
        return std::nullopt;
    }
}

} // namespace

void ReportDocument::exportPdf(const QString &path, int copies) const
{
    // A PDF's pages grow and free buffers of a few hundred kilobytes each.
    FreedMemory::keep();
    std::vector<int> order;
    for (int copy = 0; copy < qMax(1, copies); ++copy) {
        for (int p = 0; p < pageCount(); ++p)
            order.push_back(p);
    }
    const int parts = pdfPartsFor(*this, qsizetype(order.size()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw pdfNotWritten(path);
    const std::optional<QByteArray> joined
        = parts > 1 ? pdfWrittenInParts(*this, order, parts, path) : std::nullopt;
    if (joined) {
        if (file.write(*joined) != joined->size())
            throw pdfNotWritten(path);
    } else if (!writePdfPages(*this, &file, order.data(), order.data() + order.size(), nullptr)) {
        throw pdfNotWritten(path);
    }
    if (!file.flush() || !QFileInfo(path).isFile())
        throw pdfNotWritten(path);
}

QString ReportDocument::pageText(int index) const
{
    QStringList lines;
    for (const ReportOp &op : pages.at(index).ops) {
        if (op.kind == ReportOp::Text) {
            lines.append(op.text);
        } else if (op.kind == ReportOp::Rich) {
            // The lines whose middle lies inside the slice.
            for (QTextBlock b = op.document->begin(); b.isValid(); b = b.next()) {
                const double top = op.document->documentLayout()->blockBoundingRect(b).top();
                const QTextLayout *l = b.layout();
                for (int i = 0; i < l->lineCount(); ++i) {
                    const QTextLine line = l->lineAt(i);
                    const double middle = top + line.y() + line.height() / 2;
                    if (middle >= op.docTop && middle < op.docTop + op.rect.height())
                        lines.append(b.text().mid(line.textStart(), line.textLength()).trimmed());
                }
            }
        }
    }
    return lines.join(QLatin1Char('\n'));
}
