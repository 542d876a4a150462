#include "ReportDocument.h"

#include "FreedMemory.h"
#include "RadError.h"

#include <QAbstractTextDocumentLayout>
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

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace {

// The metrics of each font on the device being painted, with the widths of the texts measured
// so far: a long report repeats its names, exams and dates on every page.
// For a PDF file, each text is also shaped once into its glyphs, drawn again wherever it repeats.
class PageFonts
{
public:
    enum Shaping { ShapedEachTime, ShapedOnce };
    explicit PageFonts(QPaintDevice *device, Shaping shaping = ShapedEachTime)
        : m_device(device)
        , m_shaping(shaping)
    {
    }
    // One line of text as measured, and as shaped when it is shaped once.
    struct Line
    {
        double width = 0;
        double ascent = 0; // of the shaped line: its glyphs stand on this much below its top
        QList<QGlyphRun> glyphs;
    };
    struct Font
    {
        QFont font;
        QFontMetricsF metrics;
        QHash<QString, Line> lines;
        QFont onDevice; // shapes without looking its engine up again for every text
        QRawFont raw; // of the font on the device, for texts shaped on other threads
    };
    static bool mayBeOneLine(const ReportOp &op)
    {
        return op.kind == ReportOp::Text && !(op.flags & (Qt::TextWordWrap | Qt::AlignJustify))
            && !op.text.contains(QLatin1Char('\n'));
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
            const QFont onDevice(font, m_device);
            found
                = m_fonts.emplace(key, Font { font, QFontMetricsF(font, m_device), {}, onDevice, {} }).first;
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

    // Shaping is most of the cost of a long report's PDF, and each text is shaped apart from the
    // others: the one-line texts of every page are shaped on other threads, each with fonts of
    // its own, while the pages before them are painted. A text drawn with more than its own
    // font (a character the font lacks, an underline) is shaped again here, as when painting.
    void startShaping(const QList<ReportPage> &pages);
    // Waits for the texts of a page shaped by startShaping().
    void awaitShaped(int page);
    ~PageFonts();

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
        for (const QPointF &p : run.positions())
            m_positions.append(p + origin);
    }
    void flush(QPainter &painter)
    {
        if (m_indexes.isEmpty())
            return;
        QGlyphRun batch;
        batch.setRawFont(m_batchFont);
        batch.setGlyphIndexes(m_indexes);
        batch.setPositions(m_positions);
        painter.drawGlyphRun(QPointF(0, 0), batch);
        m_indexes.clear();
        m_positions.clear();
    }

private:
    Line measured(const Font &f, const QString &text) const
    {
        Line l;
        if (m_shaping == ShapedEachTime) {
            l.width = f.metrics.horizontalAdvance(text);
            return l;
        }
        // Measured by its shaped line: shaping a text is most of its cost, done once.
        return shaped(text, f.onDevice, m_device);
    }

    static Line shaped(const QString &text, const QFont &font, QPaintDevice *device)
    {
        QTextLayout layout(text, font, device);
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

    struct Ahead;
    void stopShaping();

    QPaintDevice *m_device;
    Shaping m_shaping;
    std::unique_ptr<Ahead> m_ahead;
    std::map<QString, Font> m_fonts;
    Font *m_last = nullptr;
    QRawFont m_batchFont;
    QList<quint32> m_indexes;
    QList<QPointF> m_positions;
};

// A text shaped on another thread, in plain numbers: its glyphs when all of them come from the
// text's own font, undecorated.
struct ShapedApart
{
    bool plain = false;
    double width = 0;
    double ascent = 0;
    QList<quint32> indexes;
    QList<QPointF> positions;
};

// A font keeps the engine of the first thread that used it: each thread shapes with copies of
// its own.
QFont ownCopy(const QFont &font)
{
    QFont copy = font;
    if (font.pixelSize() > 0)
        copy.setPixelSize(font.pixelSize());
    else
        copy.setPointSizeF(font.pointSizeF());
    return copy;
}

// The texts shaped on other threads: worker w shapes texts w, w + n, w + 2n… in the pages'
// order and counts in done[w] how far it has come.
struct PageFonts::Ahead
{
    std::vector<std::pair<Font *, QString>> texts;
    std::vector<ShapedApart> results;
    std::vector<size_t> pageEnds; // the texts of page p end before pageEnds[p]
    std::unique_ptr<std::atomic<size_t>[]> done;
    std::vector<std::unique_ptr<QThread>> workers;
    size_t taken = 0; // results moved into the fonts' lines
    std::atomic<bool> stop = false;
};

PageFonts::~PageFonts()
{
    stopShaping();
}

void PageFonts::startShaping(const QList<ReportPage> &pages)
{
    // Below this many new texts a thread costs more than it saves.
    constexpr int TextsPerThread = 500;
    auto ahead = std::make_unique<Ahead>();
    for (const ReportPage &page : pages) {
        for (const ReportOp &op : page.ops) {
            if (!mayBeOneLine(op))
                continue;
            Font &f = of(op.font);
            if (f.lines.contains(op.text))
                continue;
            f.lines.insert(op.text, Line());
            ahead->texts.emplace_back(&f, op.text);
        }
        ahead->pageEnds.push_back(ahead->texts.size());
    }
    const int threads = std::min(QThread::idealThreadCount() - 1, int(ahead->texts.size() / TextsPerThread));
    if (threads < 1) {
        for (const auto &[font, text] : ahead->texts)
            font->lines[text] = measured(*font, text);
        return;
    }
    ahead->results.resize(ahead->texts.size());
    ahead->done = std::make_unique<std::atomic<size_t>[]>(size_t(threads));
    const int dotsPerMetreX = qRound(m_device->logicalDpiX() / 0.0254);
    const int dotsPerMetreY = qRound(m_device->logicalDpiY() / 0.0254);
    for (int w = 0; w < threads; ++w) {
        std::map<const Font *, QFont> own;
        for (const auto &[key, f] : m_fonts)
            own.emplace(&f, ownCopy(f.font));
        Ahead &work = *ahead;
        work.done[w] = size_t(w);
        work.workers.emplace_back(
            QThread::create([&work, w, threads, own = std::move(own), dotsPerMetreX, dotsPerMetreY] {
                QImage device(1, 1, QImage::Format_RGB32);
                device.setDotsPerMeterX(dotsPerMetreX);
                device.setDotsPerMeterY(dotsPerMetreY);
                std::map<const Font *, std::pair<QFont, QRawFont>> onDevice;
                for (const auto &[f, font] : own) {
                    const QFont bound(font, &device);
                    onDevice.emplace(f, std::pair(bound, QRawFont::fromFont(bound)));
                }
                for (size_t i = size_t(w); i < work.texts.size() && !work.stop; i += size_t(threads)) {
                    const auto &[font, primary] = onDevice.at(work.texts[i].first);
                    const Line line = shaped(work.texts[i].second, font, &device);
                    ShapedApart &r = work.results[i];
                    r.width = line.width;
                    r.ascent = line.ascent;
                    r.plain = line.glyphs.isEmpty();
                    if (line.glyphs.size() == 1) {
                        const QGlyphRun &run = line.glyphs.constFirst();
                        r.plain = run.flags() == QGlyphRun::GlyphRunFlags() && run.rawFont() == primary;
                        r.indexes = run.glyphIndexes();
                        r.positions = run.positions();
                    }
                    work.done[w].store(i + size_t(threads), std::memory_order_release);
                    work.done[w].notify_one();
                }
            }));
        work.workers.back()->start();
    }
    m_ahead = std::move(ahead);
}

void PageFonts::awaitShaped(int page)
{
    if (!m_ahead || size_t(page) >= m_ahead->pageEnds.size())
        return;
    Ahead &a = *m_ahead;
    const size_t threads = a.workers.size();
    for (; a.taken < a.pageEnds[size_t(page)]; ++a.taken) {
        const size_t i = a.taken;
        std::atomic<size_t> &done = a.done[i % threads];
        // A thread that ended (or never started) without the text leaves it to be shaped here.
        // A running thread shapes every text it was given before it ends, and says so.
        bool shapedThere = true;
        for (size_t now = done.load(std::memory_order_acquire); now <= i;
             now = done.load(std::memory_order_acquire)) {
            if (!a.workers[i % threads]->isRunning()) {
                shapedThere = done.load(std::memory_order_acquire) > i;
                break;
            }
            done.wait(now, std::memory_order_acquire);
        }
        Font &f = *a.texts[i].first;
        Line &line = f.lines[a.texts[i].second];
        const ShapedApart &r = a.results[i];
        if (!shapedThere || !r.plain) {
            line = measured(f, a.texts[i].second);
            continue;
        }
        line.width = r.width;
        line.ascent = r.ascent;
        if (r.indexes.isEmpty())
            continue;
        if (!f.raw.isValid())
            f.raw = QRawFont::fromFont(f.onDevice);
        QGlyphRun run;
        run.setRawFont(f.raw);
        run.setGlyphIndexes(r.indexes);
        run.setPositions(r.positions);
        line.glyphs = { run };
    }
}

void PageFonts::stopShaping()
{
    if (!m_ahead)
        return;
    m_ahead->stop = true;
    for (const auto &worker : m_ahead->workers)
        worker->wait();
    m_ahead.reset();
}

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
    if (width > op.rect.width() || fm.height() > op.rect.height())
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
        if (painter.font() != op.font)
            painter.setFont(op.font);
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
        case ReportOp::Text:
            if (painter.font() != op.font)
                painter.setFont(op.font);
            painter.drawText(op.rect, op.flags, op.text);
            break;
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

void ReportDocument::exportPdf(const QString &path, int copies) const
{
    // A PDF's pages grow and free buffers of a few hundred kilobytes each.
    FreedMemory::keep();
    QPdfWriter writer(path);
    writer.setResolution(int(DotsPerInch));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Radiology Information System"));
    if (!writer.setPageLayout(layout))
        throw RadError(
            QStringLiteral("The page layout of ") + title + QStringLiteral(" cannot be written to PDF."));
    QPainter painter;
    if (!painter.begin(&writer))
        throw RadError(QStringLiteral("The file ") + path + QStringLiteral(" cannot be written."));
    PageFonts fonts(&writer, PageFonts::ShapedOnce);
    fonts.startShaping(pages);
    bool first = true;
    for (int copy = 0; copy < qMax(1, copies); ++copy) {
        for (int p = 0; p < pageCount(); ++p) {
            if (!first)
                writer.newPage();
            first = false;
            fonts.awaitShaped(p);
            paintReportPage(painter, pages.at(p), 1.0, fonts);
        }
    }
    if (!painter.end() || !QFileInfo(path).isFile())
        throw RadError(QStringLiteral("The file ") + path + QStringLiteral(" cannot be written."));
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
