#pragma once

#include "UserRights.h"

#include <QSet>
#include <QStringList>

class QObject;

// The user's rights on the main window's launchers. A right marks its controls as granted;
// a granted control is enabled only when the window it opens is part of the program, so a
// launcher of a window still to come stays disabled whatever the rights.
class MainRights : public RightsTarget
{
public:
    MainRights(QObject *window, QSet<QString> launchers);

    void disableAllRights() override;
    void grantRight(int right) override;

    // Whether the current user holds the right (as last applied).
    bool holds(int right) const { return m_held.contains(right); }
    bool granted(const QString &name) const { return m_granted.contains(name); }
    // Gives a control back the state the rights gave it.
    void restore(const QString &name) { setEnabled(name, granted(name) && m_launchers.contains(name)); }
    // Every control and menu item the rights switch off.
    static const QStringList &guarded();

private:
    void grant(const QStringList &names);
    void setEnabled(const QString &name, bool enabled);
    void setCaption(const QString &name, const QString &caption);

    QObject *m_window;
    QSet<QString> m_launchers;
    QSet<QString> m_granted;
    QSet<int> m_held;
};
