#pragma once

#include "UserRights.h"

#include <QHash>
#include <QSet>
#include <QStringList>

class QAction;
class QWidget;

// The main window's named controls and menu items, by name, as the launcher table names them.
struct LauncherControls
{
    QHash<QString, QWidget *> widgets;
    QHash<QString, QAction *> items;
};

// The user's rights on the main window's launchers (the rights column of the launcher table).
// A right marks the controls of its launchers as granted; a granted control is enabled only
// when its launcher is wired, so a launcher of a window still to come stays disabled whatever
// the rights.
class MainRights : public RightsTarget
{
public:
    explicit MainRights(const LauncherControls &controls);

    void disableAllRights() override;
    void grantRight(int right) override;

    // Whether the current user holds the right (as last applied).
    bool holds(int right) const { return m_held.contains(right); }
    bool granted(const QString &name) const { return m_granted.contains(name); }
    // Gives a control back the state the rights gave it.
    void restore(const QString &name);
    // Every control and menu item the rights switch off.
    static const QStringList &guarded();

private:
    void setEnabled(const QString &name, bool enabled);
    void setCaption(const QString &name, const QString &caption);

    LauncherControls m_controls;
    QSet<QString> m_granted;
    QSet<int> m_held;
};
