#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// What the user asked for by a click or a key runs through here: an error it raises (a failed
// statement, a component that failed) is shown in a message box and ends that action only. The
// window stays open and usable, and the other windows keep their unsaved work.
namespace UserAction {

// Runs `action` as an action under way; false when it failed (the user has been told why).
bool run(const std::function<void()> &action);

// While one lives, an action of the user runs: a handler run through run(), or the program's
// dispatch of a click or a key. Work the user did not ask for (the session's look for grown
// tables, on a thread of its own) waits for a quiet moment and gives way to it.
class UnderWay
{
public:
    UnderWay();
    ~UnderWay();
    UnderWay(const UnderWay &) = delete;
    UnderWay &operator=(const UnderWay &) = delete;
};
// While one lives, the actions under way wait for the user's answer in a modal window: none is
// under way but those the window's own clicks and keys run.
class WaitingForUser
{
public:
    WaitingForUser();
    ~WaitingForUser();
    WaitingForUser(const WaitingForUser &) = delete;
    WaitingForUser &operator=(const WaitingForUser &) = delete;

private:
    int m_waiting;
};
// Whether no action runs and none ended within the last `ms` milliseconds. Any thread may ask.
bool quietFor(int ms);
// Whether an action runs now. Any thread may ask.
bool underWay();

// The text a failure is shown with: a database or component error's description, else what the
// error says of itself.
QString describe(const std::exception &error);
// Tells the user of an error that ended an action.
void showError(const std::exception &error);

// A slot that runs a window's handler through run():
//   connect(cmdSave, &QPushButton::clicked, this, UserAction::guarded(this, &frmX::cmdSave_Click));
template <class O, class W, class R, class... Args> auto guarded(O *window, R (W::*handler)(Args...))
{
    return [window, handler](Args... args) { run([&] { (window->*handler)(std::forward<Args>(args)...); }); };
}

// The same for a handler written in place, taking the signal's values or none of them.
template <class F> auto guarded(F handler)
{
    return [handler = std::move(handler)](const auto &...values) {
        run([&] {
            if constexpr (std::is_invocable_v<const F &, decltype(values)...>)
                handler(values...);
            else
                handler();
        });
    };
}

} // namespace UserAction
