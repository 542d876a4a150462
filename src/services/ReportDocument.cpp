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

#include <QHash>

#include <cmath>
#include <map>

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
    };
    Font &of(const QFont &font)
    {
        // A page's texts come in runs of one font: the same font as the text before is found
        // without building its key.
        if (m_last && m_last->font == font)
            return *m_last;
        const QString key = font.key();
        auto found = m_fonts.find(key);
        if (found == m_fonts.end())
            found = m_fonts.emplace(key, Font { font, QFontMetricsF(font, m_device), {} }).first;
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
        // Whole dots (1/1200 inch): the writer then spells each glyph's place in a few digits.
        for (const QPointF &p : run.positions()) {
            const QPointF at = p + origin;
            m_positions.append(QPointF(std::round(at.x()), std::round(at.y())));
        }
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
        QTextLayout layout(text, f.font, m_device);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine shaped = layout.createLine();
        layout.endLayout();
        l.width = shaped.horizontalAdvance();
        l.ascent = shaped.ascent();
        l.glyphs = layout.glyphRuns();
        return l;
    }

    QPaintDevice *m_device;
    Shaping m_shaping;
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
    if ((op.flags & (Qt::TextWordWrap | Qt::AlignJustify)) || op.text.contains(QLatin1Char('\n')))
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
    bool first = true;
    for (int copy = 0; copy < qMax(1, copies); ++copy) {
        for (const ReportPage &page : pages) {
            if (!first)
                writer.newPage();
            first = false;
            paintReportPage(painter, page, 1.0, fonts);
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
