#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The idle lock's count: the seconds since the last keyboard or mouse input the program saw,
// and whether the installation's idle time has been reached. It locks once per idle period:
// a tick that misses the exact second still locks, and the next lock needs new input first.
class IdleLock
{
public:
    void noteInput(const QDateTime &at);

    struct Tick
    {
        bool counting = false; // an idle time is set
        qint64 idleSeconds = 0;
        bool lock = false;
    };
    Tick tick(const QDateTime &now);

    // The installation's idle time in minutes ("20", "0.5"); "0", a negative value or text
    // that is not a number sets none.
    static std::optional<qint64> limitSeconds(const QString &minutes);

private:
    QDateTime m_lastInput;
    bool m_lockedThisPeriod = false;
};
