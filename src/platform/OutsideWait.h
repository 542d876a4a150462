#pragma once

#include <QString>
#include <functional>

// Work that waits for someone outside the program (a mail server, a print service) runs on a
// thread of its own, while the program's own thread keeps painting its windows and the waiting
// line says what it waits for (BusyCursor::showWait). The user's clicks, keys and window closes
// meanwhile are dropped, then and after, so that a button pressed again never starts the work a
// second time. `work` must not touch the program's windows or its database connection.
class QObject;

namespace OutsideWait {
// Returns once `work` has ended; `text` gives the line's words after that many milliseconds.
void run(const std::function<void()> &work, const std::function<QString(qint64 elapsedMs)> &text);
// A click, a key or a turn of the wheel dropped meanwhile is the user at the workstation all the
// same: `heard` runs for each (the idle lock counts it), for as long as `context` lives.
void onDroppedInput(QObject *context, const std::function<void()> &heard);
} // namespace OutsideWait
