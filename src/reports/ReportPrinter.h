#pragma once

#include <QString>
#include <functional>

class ReportDocument;

// Printing without a dialog. The pages go to the workstation's default printer on the paper and
// in the orientation of their form; without a default printer, to its first one, which the user
// is told. Pages no printer takes (none installed, the print service not answering, a printer
// without that paper or whose queue refuses the job) are kept as a PDF file in the spool folder,
// and the user is told why and where, so that a print never fails silently.
namespace ReportPrinter {
// Prints `copies` copies (at least one) and tells the user what became of them when there is
// anything to tell; true when a printer's queue took them, false when they were kept in the spool
// folder instead or could not be written there.
bool PrintOut(const ReportDocument &document, int copies);

// The same in two steps, for a caller that hands the pages over inside its unit of work and
// tells the user once it has ended: HandOver asks nothing and shows nothing.
struct Handover
{
    bool taken = false; // a printer's queue took the pages
    QString told; // what the user is to be told; empty: nothing
    int style = 0; // the box's icon (Ui)
};
Handover HandOver(const ReportDocument &document, int copies);
void Tell(const Handover &handover);

// The spool folder: setting "SpoolFolder" of section "REPORTS" (application
// "KORVANRADIOLOGY"), by default "spool" in the settings store.
QString spoolFolder();

// Tests take the printed pages instead of a printer; an empty function restores the printer.
using Sink = std::function<void(const ReportDocument &document, int copies)>;
void setSink(Sink sink);
} // namespace ReportPrinter
