#pragma once

#include <QString>

class RadError;

// What a window tells of a save that was refused: its headline, then that nothing of the save was
// written, unless the refusal's own words already tell what became of the save (the connection's
// refusals do), then those words. A save that may have been written is told in the refusal's words
// alone.
namespace SaveRefusal {
QString text(const QString &headline, const QString &nothingWritten, const RadError &error);
// The connection's words for what became of a refused save.
QString nothingOfTheSaveWritten();
// The same, of a save whose connection was lost before it was done.
QString unfinishedSaveWroteNothing();
// Of a save whose connection was lost as it was being completed: the record alone can tell.
QString mayOrMayNotHaveBeenWritten();
} // namespace SaveRefusal
