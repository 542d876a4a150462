#pragma once

#include <QString>

class RadError;

// What a window tells of a save that was refused: its headline, then that nothing of the save was
// written, unless the refusal's own words say so already (the connection's refusals do), then
// those words.
namespace SaveRefusal {
QString text(const QString &headline, const QString &nothingWritten, const RadError &error);
// The connection's words for what became of a refused save.
QString nothingOfTheSaveWritten();
} // namespace SaveRefusal
