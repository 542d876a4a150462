/*
 * Measures idle time from the last noted input and asks for a lock once per idle period. After a
 * lock, tick keeps counting but stays silent until noteInput starts a new period.
 */
#include "IdleLock.h"

#include "Globals.h"

#include <QLocale>

void IdleLock::noteInput(const QDateTime &at)
{
    m_lastInput = at;
    m_lockedThisPeriod = false;
}

IdleLock::Tick IdleLock::tick(const QDateTime &now)
{
    Tick t;
    const std::optional<qint64> limit = limitSeconds(G().gIdleLockMinutes);
    if (!limit)
        return t;
    if (!m_lastInput.isValid())
        m_lastInput = now;
    t.counting = true;
    t.idleSeconds = qMax<qint64>(0, m_lastInput.secsTo(now));
    if (t.idleSeconds >= *limit && !m_lockedThisPeriod) {
        m_lockedThisPeriod = true;
        t.lock = true;
    }
    return t;
}

std::optional<qint64> IdleLock::limitSeconds(const QString &minutes)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(minutes.trimmed(), &ok);
    if (!ok || value <= 0)
        return std::nullopt;
    // "0.5" gives 30 seconds; "0.001" rounds to 0 and is raised to 1.
    return qMax<qint64>(1, qRound64(value * 60));
}
