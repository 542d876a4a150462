#pragma once

#include <QString>
#include <functional>

class ReportDocument;

// Printing without a dialog. The pages go to the workstation's default printer on the paper and
// in the orientation of their form; without a default printer, to its first one, which the user
// is told. The print service is asked on a thread of its own, over a connection of the program's
// own, and waited for at most serviceWaitSeconds in all, while the windows keep painting and the
// waiting line says so. Pages no printer takes (none installed, the print service not answering,
// a printer without that paper, a queue stopped or refusing jobs, a job stopped before it
// printed, which is then cancelled) are kept as a PDF file in the spool folder, and the user is
// told why and where in the program's words, so that a print never fails silently.
namespace ReportPrinter {
// Prints `copies` copies (at least one) and tells the user what became of them when there is
// anything to tell; true when a printer's queue took them, false when they were kept in the spool
// folder instead or could not be written there.
bool PrintOut(const ReportDocument &document, int copies);

// The same in two steps, for a caller that writes what the print decides before the user is told:
// HandOver asks nothing and shows nothing. It waits for the print service, so it is never called
// inside a unit of work.
struct Handover
{
    bool taken = false; // a printer's queue took the pages
    QString told; // what the user is to be told; empty: nothing
    int style = 0; // the box's icon (Ui)
};
Handover HandOver(const ReportDocument &document, int copies);
void Tell(const Handover &handover);

// How long a hand-over waits for the print service in all: setting "PrintServiceWait" of section
// "REPORTS" (application "KORVANRADIOLOGY"), in seconds, 20 when not set.
int serviceWaitSeconds();
// The waiting line's words while the print service is waited for.
QString waitText(const QString &service, qint64 elapsedMs, int limitSeconds);

// The spool folder: setting "SpoolFolder" of section "REPORTS" (application
// "KORVANRADIOLOGY"), by default "spool" in the settings store.
QString spoolFolder();

// Tests take the printed pages instead of a printer; an empty function restores the printer.
using Sink = std::function<void(const ReportDocument &document, int copies)>;
void setSink(Sink sink);
} // namespace ReportPrinter
