#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <type_traits>

class QWidget;

// Windows opened by name. Each library registers the windows it owns once, at program start
// and in its tests (its registerXxxWindows()); a window that opens another names it and never
// includes the other's header. Explicit registration calls, not self-registering objects: a
// static library drops objects nothing refers to.
//
// The hand-over is the window's Qt properties: the caller's values are written into the
// properties the window declares (Q_PROPERTY ... MEMBER) before it loads; after a modal show
// the caller reads back its `Valid` flag and the values it declares. Windows do not reach into
// one another: what one hands another goes through these properties, and what the program
// announces through ProgramEvents.
namespace Windows {

using Properties = QVariantMap;

struct Registration
{
    // Makes the window with that parent; the registry owns it.
    std::function<QWidget *(QWidget *parent)> make {};
    // Runs after the hand-over and before the show. False: the window is not shown (it has
    // told the user why). Empty: nothing to load.
    std::function<bool(QWidget *window)> load {};
};

// Registers (or replaces) the window of that name.
void add(const QString &name, Registration registration);

// Registers window class W, made as `new W(parent)` and loaded by its Form_Load when it has one
// (a Form_Load that answers a Boolean decides whether the window shows).
template <class W> void add(const QString &name)
{
    Registration r;
    r.make = [](QWidget *parent) -> QWidget * { return new W(parent); };
    if constexpr (requires(W & w) { w.Form_Load(); }) {
        r.load = [](QWidget *window) {
            W &w = static_cast<W &>(*window);
            if constexpr (std::is_same_v<decltype(w.Form_Load()), bool>) {
                return w.Form_Load();
            } else {
                w.Form_Load();
                return true;
            }
        };
    }
    add(name, std::move(r));
}

void remove(const QString &name);
// Whether a window of that name is part of the program.
bool exists(const QString &name);
// The names of every registered window, sorted.
QStringList names();

struct Outcome
{
    bool shown = false; // registered, loaded and shown
    int result = 0; // the modal show's result
    bool Valid = false; // the window's Valid property; without one, whether it was accepted
    Properties values; // the properties the window declares, as they were when it closed
    QVariant value(const QString &name) const { return values.value(name); }
};

// What the press that shows a modal window does once the window has closed: work of its own with
// the window's answer, or nothing (a launcher's window), so that the window may be closed through
// its own close while the press waits for it.
enum class After { Work, Nothing };

// Makes the window, hands the properties over, loads it and shows it modally through
// Ui::ShowModal. An unknown name shows nothing.
Outcome showModal(const QString &name, const Properties &handOver = {}, QWidget *parent = nullptr,
    After after = After::Work);
// The same, shown modeless and placed as a modal window is; the window deletes itself when
// closed. Without a parent it is a window of its own, which the window it opens from can be
// brought over. Null when nothing shows.
QWidget *show(const QString &name, const Properties &handOver = {}, QWidget *parent = nullptr);

// Where the registry's warnings go (a window name it does not know, a value handed to a property
// the window does not declare): the log, unless a handler is set. Returns the handler it
// replaces. The tests make every such warning a failure.
using WarningHandler = std::function<void(const QString &text)>;
WarningHandler setWarningHandler(WarningHandler handler);

// Closes every open window but `keep`, the modal one in front first, each through its own close
// so that it asks about unsaved work as it does when the user closes it. False when one stays
// open (the user kept it); the windows after it are left open too. While a press waits for an
// answer (Ui::pressesWaiting), nothing is closed, the user is told why, and the answer is false: a
// launcher's window alone is no press waiting. A notice (a box with OK alone) closes as any window.
// With `whose`, the work is that user's and not the one closing it (a colleague at a locked
// workstation): each question a window asks as it closes names both, the window by its kind
// (Ui::kindOf), and No takes Enter (LockedScreen::Closing).
bool closeAllBut(QWidget *keep, const QString &whose = {});
// What closeAllBut tells while an answer is awaited.
QString answerAwaitedText();

} // namespace Windows
