#pragma once

#include <QString>
#include <functional>

// Work and words that come from outside every press (a print's end, heard long after its press
// returned) wait for a moment that belongs to no press: they never run while a wait for the
// database or for someone outside handles the program's events. The words never take the
// keyboard: they are listed on the news board (NewsBoard), over whatever window the user works in,
// and belong to the log-in they were told in.
namespace FreeMoment {

// Runs `call` on the program's thread from its event loop, at the first moment `ready` holds (none
// given: the first moment at all) and no wait handles the program's events.
void when(std::function<bool()> ready, std::function<void()> call);

// Lists the words (the icon of a Ui::MsgBox style) on the news board once no wait handles the
// program's events and `ready` holds: at once when that is so now.
void tell(const QString &text, int style, std::function<bool()> ready = {});

// The log-in ends: its words still waiting and those on the board go with it, unread.
void endSession();

} // namespace FreeMoment
