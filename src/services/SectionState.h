#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <type_traits>
#include <utility>

class QObject;

// One section's codes (revenue code, form, group, tables) and the settings the program reads
// for it, as the program-wide current section holds them. A window that works on one section's
// record keeps its own, so that a switch made meanwhile by another window (for what the user
// opens next) never changes the rules it acts by.
class SectionState
{
public:
    // What the program holds now.
    static SectionState current();
    // The program's own section: what is current once every window's borrowed section is given
    // back, a section the user picked meanwhile included. What runs beside the windows' presses
    // (the main window's checks, the idle lock, a list read again after a save) acts under a
    // SectionScope of it.
    static SectionState program();
    // The section of that code as a switch to it would make it, its settings read from the
    // database, without changing the program's current section; empty when the switch would be
    // refused (the user is told as a switch tells).
    static SectionState read(const QString &revenueId);
    // The user picked the section now current (a window's section options): it stands once the
    // presses under way end, whichever section it is.
    static void notePick();
    // Keeps `kept`, a window's own section, following every read of that section's settings while
    // the window is open (the setup's save, a switch, another window's press): the window's next
    // press acts by them.
    static void followSavedSettings(QObject *window, SectionState &kept);

    // Reads the section's settings row as it stands now, whichever workstation saved it, and takes
    // its settings, as do the open windows that keep the section and the program when it is in
    // that section. A section without its single row keeps what it holds. Throws a RadError when
    // the row cannot be read.
    void readStoredSettings();

    bool isEmpty() const { return m_texts.isEmpty(); }
    QString revenueId() const;
    QString form() const;
    QString resultTable() const;
    QString requestTable() const;

    // Puts it into the program-wide state, as a switch would, without announcing a switch.
    void makeCurrent() const;
    bool operator==(const SectionState &other) const = default;

private:
    // Takes the settings of `fresh` when it is the same section; true when they changed.
    bool takeSettingsOf(const SectionState &fresh);
    static void spread(const SectionState &fresh);

    QVector<bool> m_flags;
    QStringList m_texts;
};

// While it lives, the window's own section is the program's current one, for every rule read
// and every window opened meanwhile; afterwards the section current before comes back, unless
// the user picked a section meanwhile (then that pick stands).
class SectionScope
{
public:
    explicit SectionScope(const SectionState &own);
    ~SectionScope();
    SectionScope(const SectionScope &) = delete;
    SectionScope &operator=(const SectionScope &) = delete;

private:
    friend class SectionState;

    SectionState m_before;
    quint64 m_picks = 0; // the user's picks before it
    bool m_open = false;
    bool m_swapped = false;
};

// A slot that runs `handler` by the window's own `section` (as a SectionScope does): connected
// where a window connects its handlers, so that each of them, and every window it opens, acts by
// that section. `section` is the window's member, read again as it stands at each run.
template <class F> auto inSection(const SectionState &section, F handler)
{
    return [&section, handler = std::move(handler)](const auto &...values) {
        const SectionScope own(section);
        if constexpr (std::is_invocable_v<const F &, decltype(values)...>)
            handler(values...);
        else
            handler();
    };
}
