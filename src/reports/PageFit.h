#pragma once

#include <QMarginsF>
#include <QPageLayout>

class ReportDocument;

// A form and the printer's dead band: the strip along the sheet's edges that the printer cannot
// print on. A form whose margins are narrower than the band on any side goes to the printer
// fitted: the print service scales the page down into the printable area and centres it there. A
// form that keeps inside the printable area prints as it is laid out.
namespace PageFit {

// The form's paper and orientation, its margins the blank border it leaves around all it draws on
// any of its pages, in millimetres.
QPageLayout laidOut(const ReportDocument &document);

// The sheet's dead band (millimetres, the sheet fed short side first, as the print service
// reports it) as it lies around a page of that orientation: a landscape page lies across the
// sheet turned a quarter counter-clockwise, its left side along the sheet's foot.
QMarginsF bandAround(const QMarginsF &sheetBand, QPageLayout::Orientation orientation);

// Whether the form reaches into the dead band on one side or more.
bool needsFitting(const QPageLayout &form, const QMarginsF &sheetBand);

} // namespace PageFit
