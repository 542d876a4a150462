#include "frmMain.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "Globals.h"
#include "Launchers.h"
#include "MainRights.h"
#include "Ui.h"
#include "UserAction.h"
#include "UserRights.h"
#include "Windows.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

// The main window's launchers: each control and menu item of the launcher table runs its row.

namespace {
const Launcher &row(const char *control)
{
    const Launcher *l = Launchers::of(QLatin1String(control));
    Q_ASSERT(l);
    return *l;
}

// A window of its own is not the main window's child, yet ends with it as a child would.
void goesWithMainWindow(QWidget *window, QObject *main)
{
    if (window->property("goesWithMainWindow").toBool())
        return;
    window->setProperty("goesWithMainWindow", true);
    QObject::connect(main, &QObject::destroyed, window, [window] { delete window; });
}
} // namespace

// The window's own buttons and menu items, not those of a window it parents (the log-in dialog
// is open while the controls are wired at the program's start).
bool frmMain::ownControl(const QObject *control) const
{
    for (const QObject *o = control; o; o = o->parent()) {
        if (o == this)
            return true;
        const auto *w = qobject_cast<const QWidget *>(o);
        if (w && w->isWindow() && !qobject_cast<const QMenu *>(w))
            return false;
    }
    return false;
}

void frmMain::wireLaunchers()
{
    // A launcher is enabled when it does something in this program; the rights-guarded ones
    // wait for the user's rights. Controls without a row stay disabled.
    const auto enabled = [](const Launcher *l) { return l && !l->guarded() && l->wired(); };
    for (QPushButton *b : findChildren<QPushButton *>()) {
        if (!ownControl(b))
            continue;
        const Launcher *l = Launchers::of(b->objectName());
        b->setEnabled(enabled(l));
        if (l)
            connect(b, &QPushButton::clicked, this, UserAction::guarded([this, l] { launch(*l); }));
    }
    for (QAction *a : findChildren<QAction *>()) {
        if (a->objectName().isEmpty() || a->menu() || !ownControl(a))
            continue;
        const Launcher *l = Launchers::of(a->objectName());
        a->setEnabled(enabled(l));
        if (!l)
            continue;
        connect(a, &QAction::triggered, this, UserAction::guarded([this, a, l] {
            // A menu item's own click leaves no check mark.
            if (a->isCheckable())
                a->setChecked(false);
            launch(*l);
        }));
    }
}

void frmMain::launch(const Launcher &l)
{
    if (l.session && afterTheWait([this, launcher = &l] { UserAction::run([&] { launch(*launcher); }); }))
        return;
    const auto afterwards = qScopeGuard([&l] {
        if (l.afterwards)
            l.afterwards();
    });
    if (!l.session && !ModFunc::AccountActiveNow(ModFunc::CheckedFor::Click))
        return;
    if (l.guarded() && !rightsHeldNow(l))
        return;
    if (l.guard && !l.guard()) {
        if (!l.trail.isEmpty())
            clsFunction::Update_LogFile(G().gLogUserCode, l.trail);
        Ui::MsgBox(l.refusal, l.refusalStyle, l.refusalTitle.isEmpty() ? Ui::appTitle() : l.refusalTitle);
        return;
    }
    if (l.action)
        l.action(*this);
    if (l.window.isEmpty() || !Windows::exists(l.window))
        return;
    if (l.show == Launcher::Show::Modal)
        Windows::showModal(l.window, {}, this, Windows::After::Nothing);
    else if (l.show == Launcher::Show::OwnedModeless)
        Windows::show(l.window, {}, this);
    else if (QWidget *shown = Windows::show(l.window))
        goesWithMainWindow(shown, this);
}

// The rights read again and given to the launchers; without one of the row's, a refusal.
bool frmMain::rightsHeldNow(const Launcher &l)
{
    ModFunc::ApplyUserRights();
    if (std::any_of(l.rights.cbegin(), l.rights.cend(), [this](int r) { return m_rights->holds(r); }))
        return true;
    Ui::MsgBox(ModFunc::InsufficientRightsText(), Ui::Exclamation, Ui::appTitle());
    return false;
}

void frmMain::Agent1_DblClick(const QString &characterId)
{
    const Launcher *l = Launchers::ofCharacter(characterId);
    if (!l || !l->wired())
        return;
    // The character opens what its button opens, for those the button is enabled for.
    if (l->guarded()
        && std::none_of(l->rights.cbegin(), l->rights.cend(), [this](int r) { return m_rights->holds(r); }))
        return;
    launch(*l);
}

void frmMain::OpenDischargeNotice()
{
    // The notice poll rests while the notices are handled; afterwards it runs at once.
    m_tmrNotice->stop();
    stopCharacter(QStringLiteral("merlin"));
    hideCharacter(QStringLiteral("merlin"));
    const Windows::Outcome list = Windows::showModal(QStringLiteral("frmDischargeNotice"), {}, this);
    if (list.Valid)
        Windows::showModal(QStringLiteral("frmClearPatient"),
            { { QStringLiteral("IdNum"), list.value(QStringLiteral("IdNum")) } }, this);
    m_tmrNotice->start();
    tmrNotice_Timer();
}

void frmMain::cmdMain_Click(int index)
{
    m_pctRequest->hide();
    m_pctMaintenance->hide();
    if (index == 1)
        m_pctRequest->show();
    else if (index == 2)
        m_pctMaintenance->show();
}

void frmMain::cmdMain_MouseMove(int index)
{
    if (index == m_hoverIndex)
        return;
    m_hoverIndex = index;
    cmdMain_Click(index);
}

void frmMain::mnuSetup_Click()
{
    launch(row("mnuSetup"));
}

void frmMain::cmdUserlogs_Click()
{
    launch(row("cmdUserlogs"));
}

void frmMain::cmdUserRights_Click()
{
    launch(row("cmdUserRights"));
}

void frmMain::btnRequestEntry_Click()
{
    launch(row("btnRequestEntry"));
}

void frmMain::mnuColorScheme_Click()
{
    launch(row("mnuColorScheme"));
}
