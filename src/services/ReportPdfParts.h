#pragma once

#include <QByteArray>
#include <QList>

// A long report's PDF is written in parts on several threads, each part a whole file of some of
// its pages written by Qt's PDF writer; joined, they make one file with the pages of the first
// part, then those of the second, and so on. Each part keeps its own fonts and resources.
namespace ReportPdfParts {
// Throws RadError when a part is not a file as the writer writes them.
QByteArray join(const QList<QByteArray> &parts);
} // namespace ReportPdfParts
