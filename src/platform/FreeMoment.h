#pragma once

#include <QString>
#include <functional>

// Work and words that come from outside every press (a print's end, heard long after its press
// returned) wait for a moment that belongs to no press: they never run while a wait for the
// database or for someone outside handles the program's events, and their boxes never open inside
// another press's box or window, nor over the stand-by; over a window only read (Ui::markOnlyRead,
// a report's preview) they are told.
namespace FreeMoment {

// Runs `call` on the program's thread from its event loop, at the first moment `ready` holds (none
// given: the first moment at all) and no wait handles the program's events.
void when(std::function<bool()> ready, std::function<void()> call);

// Shows the box (Ui::MsgBox, the program's title) once no box or modal window awaits an answer, no
// wait handles the program's events and `ready` holds: at once when that is so now.
void tell(const QString &text, int style, std::function<bool()> ready = {});

} // namespace FreeMoment
