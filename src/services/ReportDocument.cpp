#include "ReportDocument.h"

#include "RadError.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>

#include <map>

namespace {

// The metrics of each font of one page, on the device being painted.
class PageFonts
{
public:
    explicit PageFonts(QPaintDevice *device)
        : m_device(device)
    {
    }
    const QFontMetricsF &of(const QFont &font)
    {
        const QString key = font.key();
        auto found = m_metrics.find(key);
        if (found == m_metrics.end())
            found = m_metrics.emplace(key, QFontMetricsF(font, m_device)).first;
        return found->second;
    }

private:
    QPaintDevice *m_device;
    std::map<QString, QFontMetricsF> m_metrics;
};

// Most texts of a report are one line that fits its box: placed by the font's metrics instead
// of being laid out one by one, which keeps a long report quick to print. Returns false for a
// text that wraps, holds several lines or does not fit, which is laid out as usual.
bool drawOneLine(QPainter &painter, const ReportOp &op, PageFonts &fonts)
{
    if ((op.flags & (Qt::TextWordWrap | Qt::AlignJustify)) || op.text.contains(QLatin1Char('\n')))
        return false;
    const QFontMetricsF &fm = fonts.of(op.font);
    const double width = fm.horizontalAdvance(op.text);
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
    painter.drawText(QPointF(x, y), op.text);
    return true;
}

} // namespace

QSizeF ReportDocument::pageSizeDots() const
{
    return layout.fullRect(QPageLayout::Millimeter).size() * DotsPerMm;
}

void ReportDocument::paintPage(QPainter &painter, int index, double deviceDpi) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(deviceDpi / DotsPerInch, deviceDpi / DotsPerInch);
    painter.setBrush(Qt::NoBrush);
    PageFonts fonts(painter.device());
    double pen = -1;
    for (const ReportOp &op : pages.at(index).ops) {
        if (op.pen != pen) {
            pen = op.pen;
            painter.setPen(QPen(Qt::black, pen));
        }
        switch (op.kind) {
        case ReportOp::Text:
            if (painter.font() != op.font)
                painter.setFont(op.font);
            if (!drawOneLine(painter, op, fonts))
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
    painter.restore();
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
    bool first = true;
    for (int copy = 0; copy < qMax(1, copies); ++copy) {
        for (int i = 0; i < pageCount(); ++i) {
            if (!first)
                writer.newPage();
            first = false;
            paintPage(painter, i, DotsPerInch);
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
