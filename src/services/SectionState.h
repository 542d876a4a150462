#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <type_traits>
#include <utility>

// One section's codes (revenue code, form, group, tables) and the settings the program reads
// for it, as the program-wide current section holds them. A window that works on one section's
// record keeps its own, so that a switch made meanwhile by another window (for what the user
// opens next) never changes the rules it acts by.
class SectionState
{
public:
    // What the program holds now.
    static SectionState current();
    // The section of that code as a switch to it would make it, read without changing the
    // program's current section; empty when the switch would be refused (the user is told
    // as a switch tells).
    static SectionState read(const QString &revenueId);

    bool isEmpty() const { return m_texts.isEmpty(); }
    QString revenueId() const;
    QString form() const;
    QString resultTable() const;
    QString requestTable() const;

    // Puts it into the program-wide state, as a switch would, without announcing a switch.
    void makeCurrent() const;
    bool operator==(const SectionState &other) const = default;

private:
    QVector<bool> m_flags;
    QStringList m_texts;
};

// While it lives, the window's own section is the program's current one, for every rule read
// and every window opened meanwhile; afterwards the section current before comes back, unless
// something done meanwhile switched the program on purpose (then that switch stands).
class SectionScope
{
public:
    explicit SectionScope(const SectionState &own);
    ~SectionScope();
    SectionScope(const SectionScope &) = delete;
    SectionScope &operator=(const SectionScope &) = delete;

private:
    SectionState m_own;
    SectionState m_before;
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
