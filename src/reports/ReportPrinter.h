#pragma once

#include <QString>
#include <functional>

class ReportDocument;

// Printing without a dialog. The pages go to the workstation's default printer (or its first
// one); a workstation without a printer writes them into a PDF file in the spool folder and
// says where, so that a print never fails silently.
namespace ReportPrinter {
// Prints `copies` copies (at least one). Throws RadError when the printer cannot be used or
// the spool file cannot be written.
void PrintOut(const ReportDocument &document, int copies);

// The spool folder: setting "SpoolFolder" of section "REPORTS" (application
// "KORVANRADIOLOGY"), by default "spool" in the settings store.
QString spoolFolder();

// Tests take the printed pages instead of a printer; an empty function restores the printer.
using Sink = std::function<void(const ReportDocument &document, int copies)>;
void setSink(Sink sink);
} // namespace ReportPrinter
