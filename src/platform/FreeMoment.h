#pragma once

#include <QString>
#include <functional>

// Work and words that come from outside every press (a print's end, heard long after its press
// returned) wait for a moment that belongs to no press: they never run while a wait for the
// database or for someone outside handles the program's events. The words never take the
// keyboard: they are listed on the news board (NewsBoard), over whatever window the user works in,
// and belong to the user they were told to: what that user has not read when their log-in ends is
// kept for their next log-in on this workstation (NewsStore), never shown to anyone else.
namespace FreeMoment {

// Runs `call` on the program's thread from its event loop, at the first moment `ready` holds (none
// given: the first moment at all) and no wait handles the program's events.
void when(std::function<bool()> ready, std::function<void()> call);

// Lists the words (the icon of a Ui::MsgBox style) on the news board once no wait handles the
// program's events and `ready` holds: at once when that is so now. Kept unread at the log-in's end,
// they are kept under `key` (tellUser).
void tell(const QString &text, int style, std::function<bool()> ready = {}, const QString &key = {});
// The same for the user of that code: told as tell() does while that user is logged in, else kept
// for them, and told as soon as they are logged in to this program or to another of the
// workstation. Words for no user go unread. Kept words with the same non-empty `key` (one page's
// news, say) are replaced by the later ones while still unread. Words that cannot be kept are
// written to the program's log (ProgramLog) with the reason.
void tellUser(const QString &userCode, const QString &text, int style, const QString &key = {});

// The log-in of the user of that code begins: the words kept for them are told now, and those kept
// for them later, by any process of the workstation, within moments while the log-in lasts.
void beginSession(const QString &userCode);
// The log-in ends: its words still waiting, and those still on the board, are kept for its user's
// next log-in (a log-in without a user's code leaves them unread).
void endSession();

} // namespace FreeMoment
