/*
 * Measures the blank border a form leaves around its ink and compares it, side by side, with the
 * printer's dead band turned to the form's orientation.
 */
#include "PageFit.h"

#include "ReportDocument.h"

namespace PageFit {
namespace {

// The dead band comes in hundredths of a millimetre.
constexpr double Tolerance = 0.01;

// The pen straddles the outline, so half its width is added on each side: a vertical line at x 10
// with pen 4 covers 8 to 12. Normalizing comes first, as a box of negative width would shrink
// instead.
QRectF drawn(const ReportOp &op)
{
    const QRectF box
        = op.kind == ReportOp::Line ? QRectF(op.line.p1(), op.line.p2()).normalized() : op.rect.normalized();
    const double half = op.pen / 2;
    return box.adjusted(-half, -half, half, half);
}

} // namespace

QPageLayout laidOut(const ReportDocument &document)
{
    QRectF ink;
    for (const ReportPage &page : document.pages) {
        for (const ReportOp &op : page.ops)
            ink |= drawn(op);
    }
    const QSizeF page = document.pageSizeDots();
    // With no ink at all the whole page counts as drawn, giving zero margins.
    if (ink.isNull())
        ink = QRectF(QPointF(0, 0), page);
    // Ink past the page edge gives 0, not a negative margin.
    const QMarginsF margins(qMax(0.0, ink.left()), qMax(0.0, ink.top()),
        qMax(0.0, page.width() - ink.right()), qMax(0.0, page.height() - ink.bottom()));
    return QPageLayout(document.layout.pageSize(), document.layout.orientation(),
        margins / ReportDocument::DotsPerMm, QPageLayout::Millimeter);
}

QMarginsF bandAround(const QMarginsF &sheetBand, QPageLayout::Orientation orientation)
{
    if (orientation == QPageLayout::Portrait)
        return sheetBand;
    // Sheet bands of left 1, top 2, right 3, bottom 4 become left 4, top 1, right 2, bottom 3.
    return QMarginsF(sheetBand.bottom(), sheetBand.left(), sheetBand.top(), sheetBand.right());
}

bool needsFitting(const QPageLayout &form, const QMarginsF &sheetBand)
{
    const QMarginsF margins = form.margins(QPageLayout::Millimeter);
    const QMarginsF band = bandAround(sheetBand, form.orientation());
    return margins.left() + Tolerance < band.left() || margins.top() + Tolerance < band.top()
        || margins.right() + Tolerance < band.right() || margins.bottom() + Tolerance < band.bottom();
}

} // namespace PageFit
