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

// Runs `action`; false when it failed (the user has been told why).
bool run(const std::function<void()> &action);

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
