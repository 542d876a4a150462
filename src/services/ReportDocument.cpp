#include "ReportDocument.h"

#include "RadError.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>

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
    for (const ReportOp &op : pages.at(index).ops) {
        painter.setPen(QPen(Qt::black, op.pen));
        painter.setBrush(Qt::NoBrush);
        switch (op.kind) {
        case ReportOp::Text:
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
