/*
 * Applies a user's rights to the main window's controls, guided by the launcher table.
 * disableAllRights wipes what was granted and grantRight then adds one right at a time, so a
 * change of user needs the first before the second. The granted names stay recorded, which lets
 * restore work out a control's state again later.
 */
#include "MainRights.h"

#include "Launchers.h"

#include <QAction>
#include <QWidget>

namespace {
bool wired(const QString &name)
{
    const Launcher *l = Launchers::of(name);
    return l && l->wired();
}
} // namespace

MainRights::MainRights(const LauncherControls &controls)
    : m_controls(controls)
{
}

const QStringList &MainRights::guarded()
{
    // Built on the first call and reused, so a later change to the table would not show here.
    static const QStringList names = [] {
        QStringList n;
        for (const Launcher &l : Launchers::all()) {
            if (l.guarded())
                n << l.controls;
        }
        return n;
    }();
    return names;
}

void MainRights::restore(const QString &name)
{
    setEnabled(name, granted(name) && wired(name));
}

void MainRights::disableAllRights()
{
    m_granted.clear();
    m_held.clear();
    for (const QString &name : guarded())
        setEnabled(name, false);
    setCaption(QStringLiteral("cmdMain0"), QString());
    setCaption(QStringLiteral("cmdMain1"), QString());
}

void MainRights::grantRight(int right)
{
    // Collected first and applied after the loop: a right whose needs are not met returns before
    // m_held or any control has changed.
    QList<const Launcher *> launchers;
    for (const Launcher &l : Launchers::all()) {
        if (l.rights.contains(right)) {
            // The launchers of one right need the same access.
            if (!Launchers::needsMet(l.needs))
                return;
            launchers << &l;
        }
    }
    m_held.insert(right);
    if (right == 1)
        setCaption(QStringLiteral("cmdMain1"), QStringLiteral("Request"));
    if (right == 4)
        setCaption(QStringLiteral("cmdMain0"), QStringLiteral("Results"));
    if (right == 43) {
        if (QWidget *w = m_controls.widgets.value(QStringLiteral("btnRequestEntry")))
            w->setVisible(true);
    }
    for (const Launcher *l : std::as_const(launchers)) {
        for (const QString &name : l->controls) {
            m_granted.insert(name);
            setEnabled(name, l->wired());
        }
    }
}

void MainRights::setEnabled(const QString &name, bool enabled)
{
    // A widget wins over a menu item of the same name, and a name in neither map is ignored.
    if (QWidget *w = m_controls.widgets.value(name))
        w->setEnabled(enabled);
    else if (QAction *a = m_controls.items.value(name))
        a->setEnabled(enabled);
}

void MainRights::setCaption(const QString &name, const QString &caption)
{
    if (QWidget *w = m_controls.widgets.value(name))
        w->setProperty("text", caption);
}
