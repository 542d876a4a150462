#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class frmMain;

// The main window's launchers, one row each: the buttons and menu items (a menu item's shortcut
// is its function key) and the desktop-agent characters (double-click) that start it, the rights that enable
// it, the guard asked at the click, and the window it opens by name. Wiring a launcher is one row here and
// the target window's registration in its own library.
struct Launcher
{
    // What the rights additionally need: the workstation's access flags or an installation switch.
    enum class Needs { Nothing, ChargingAccess, ResultEntryAccess, ManualPosting };
    // Modeless: a window of its own, which the main window can be brought over; OwnedModeless:
    // kept above the main window.
    enum class Show { Modal, Modeless, OwnedModeless };

    QStringList controls {};
    QStringList characters {};
    // Any one of them enables the launcher; none: the rights do not guard it. They are read
    // again at the click, so that a right withdrawn since the log-in opens nothing.
    QList<int> rights {};
    Needs needs = Needs::Nothing;
    // Asked at the click; a refusal writes `trail` to the activity log (when there is one) and
    // shows `refusal` with `refusalStyle`.
    bool (*guard)() = nullptr;
    QString refusal {};
    int refusalStyle = 0;
    QString refusalTitle {}; // empty: the program's title
    QString trail {};
    // The main window's own step, run first (for example closing the hover panels).
    std::function<void(frmMain &)> action {};
    // The window opened by name; empty: the action is the whole launcher.
    QString window {};
    Show show = Show::Modal;
    // Run last, whether the guard refused or the window has been shown.
    void (*afterwards)() = nullptr;
    // Log off, lock and exit stay open to an account made inactive since the log-in, so that its
    // user can still leave; every other launcher refuses such an account at the click.
    bool session = false;

    // Whether the launcher does something in this program: its own step, or a window that is
    // part of the program. A launcher that does not stays disabled whatever the rights.
    bool wired() const;
    bool guarded() const { return !rights.isEmpty(); }
};

// An item of the main window's "Old Reports" menu: the window it opens after handing it the
// report (a date-range report code, or the kind of daily report). An item without a window is a
// separator.
struct OldReport
{
    const char *item;
    const char *caption;
    const char *window = nullptr;
    const char *report = nullptr;
    // The user logs in again and must hold the professional-fees right.
    bool loginFirst = false;
};

namespace Launchers {
const QList<Launcher> &all();
// The "Old Reports" items in menu order; each item with a window has its row in all().
const QList<OldReport> &oldReports();
// The row a control belongs to; null for a control that launches nothing.
const Launcher *of(const QString &control);
// The row of a desktop-agent character's double-click; null for none.
const Launcher *ofCharacter(const QString &characterId);
// Whether the workstation and installation allow what a right grants.
bool needsMet(Launcher::Needs needs);
} // namespace Launchers
