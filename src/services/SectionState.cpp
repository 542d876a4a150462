#include "SectionState.h"

#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "ProgramEvents.h"
#include "SqlConnection.h"

#include <QPointer>

namespace {
// The current section's codes, in the order revenueId() and the others read them.
const QVector<QString Globals::*> &codeMembers()
{
    static const QVector<QString Globals::*> codes { &Globals::gRevenueID, &Globals::gListedRevenueID,
        &Globals::gSectionForm, &Globals::gSectionGType, &Globals::gSectionName, &Globals::gRefNumSuffix,
        &Globals::gRequestTableName, &Globals::gResultTableName };
    return codes;
}

enum CodeIndex { RevenueId, ListedRevenueId, Form, GType, Name, RefNumSuffix, RequestTable, ResultTable };

// The scopes that lend a window's section to the program now, the outermost first.
QVector<SectionScope *> &openScopes()
{
    static QVector<SectionScope *> scopes;
    return scopes;
}

// The windows' own sections that follow their settings, with the window that keeps each.
struct Follower
{
    QPointer<QObject> window;
    SectionState *kept;
};

QVector<Follower> &followers()
{
    static QVector<Follower> list;
    return list;
}

// How many sections the user has picked since the program started.
quint64 &picks()
{
    static quint64 count = 0;
    return count;
}
} // namespace

SectionState SectionState::current()
{
    const Globals &g = G();
    SectionState s;
    for (QString Globals::*code : codeMembers())
        s.m_texts.append(g.*code);
    for (QString Globals::*text : StoredProcs::SettingsMirrorTexts())
        s.m_texts.append(g.*text);
    for (bool Globals::*flag : StoredProcs::SettingsMirrorFlags())
        s.m_flags.append(g.*flag);
    return s;
}

SectionState SectionState::program()
{
    // The outermost scope opened since the user's last pick lent its section over the program's.
    for (const SectionScope *scope : std::as_const(openScopes())) {
        if (scope->m_picks == picks())
            return scope->m_before;
    }
    return current();
}

SectionState SectionState::read(const QString &revenueId)
{
    const SectionState before = current();
    if (before.revenueId().trimmed() == revenueId.trimmed()) {
        SectionState section = before;
        section.readStoredSettings();
        return section;
    }
    SectionState section;
    try {
        if (StoredProcs::SwitchDepartment(revenueId.trimmed())) {
            StoredProcs::ApplySettingsRow(StoredProcs::ReadDepartmentSettings(G().gRevenueID), true);
            section = current();
        }
    } catch (...) {
        before.makeCurrent();
        throw;
    }
    before.makeCurrent();
    spread(section);
    return section;
}

void SectionState::notePick()
{
    ++picks();
}

void SectionState::followSavedSettings(QObject *window, SectionState &kept)
{
    // The setup's save and a switch leave the section they read current.
    static const bool heard = [] {
        const auto fromCurrent = [](const QString &revenueId) {
            const SectionState read = current();
            if (read.revenueId().trimmed() == revenueId.trimmed())
                spread(read);
        };
        ProgramEvents &hub = ProgramEvents::hub();
        QObject::connect(&hub, &ProgramEvents::departmentSettingsSaved, &hub, fromCurrent);
        QObject::connect(&hub, &ProgramEvents::departmentSettingsLoaded, &hub, fromCurrent);
        return true;
    }();
    Q_UNUSED(heard);
    followers().append({ window, &kept });
    QObject::connect(window, &QObject::destroyed, [window] {
        followers().removeIf([window](const Follower &f) { return f.window.isNull() || f.window == window; });
    });
}

void SectionState::readStoredSettings()
{
    if (isEmpty())
        return;
    const Rows row = StoredProcs::ReadDepartmentSettings(revenueId().trimmed());
    if (row.count() != 1)
        return;
    const SectionState before = current();
    SectionState fresh;
    makeCurrent();
    try {
        StoredProcs::ApplySettingsRow(row, true);
    } catch (...) {
        before.makeCurrent();
        throw;
    }
    fresh = current();
    before.makeCurrent();
    takeSettingsOf(fresh);
    spread(fresh);
}

// Every holder of the section takes what was read: the windows that keep it, the program's state
// the open presses give back, and the program's current state.
void SectionState::spread(const SectionState &fresh)
{
    if (fresh.isEmpty())
        return;
    for (const Follower &f : std::as_const(followers())) {
        if (!f.window.isNull())
            f.kept->takeSettingsOf(fresh);
    }
    for (SectionScope *scope : std::as_const(openScopes()))
        scope->m_before.takeSettingsOf(fresh);
    SectionState now = current();
    if (now.takeSettingsOf(fresh))
        now.makeCurrent();
}

// A window's section takes the settings read, keeping its own codes.
bool SectionState::takeSettingsOf(const SectionState &fresh)
{
    if (isEmpty() || revenueId().trimmed() != fresh.revenueId().trimmed())
        return false;
    const qsizetype codes = codeMembers().size();
    const QStringList texts = m_texts.mid(0, codes) + fresh.m_texts.mid(codes);
    if (texts == m_texts && m_flags == fresh.m_flags)
        return false;
    m_texts = texts;
    m_flags = fresh.m_flags;
    return true;
}

QString SectionState::revenueId() const
{
    return m_texts.value(RevenueId);
}

QString SectionState::form() const
{
    return m_texts.value(Form);
}

QString SectionState::resultTable() const
{
    return m_texts.value(ResultTable);
}

QString SectionState::requestTable() const
{
    return m_texts.value(RequestTable);
}

void SectionState::makeCurrent() const
{
    if (isEmpty())
        return;
    Globals &g = G();
    int i = 0;
    for (QString Globals::*code : codeMembers())
        g.*code = m_texts.at(i++);
    for (QString Globals::*text : StoredProcs::SettingsMirrorTexts())
        g.*text = m_texts.at(i++);
    i = 0;
    for (bool Globals::*flag : StoredProcs::SettingsMirrorFlags())
        g.*flag = m_flags.at(i++);
}

SectionScope::SectionScope(const SectionState &own)
{
    if (own.isEmpty())
        return;
    m_before = SectionState::current();
    m_picks = picks();
    m_open = true;
    openScopes().append(this);
    m_swapped = !(m_before == own);
    if (m_swapped)
        own.makeCurrent();
}

SectionScope::~SectionScope()
{
    if (!m_open)
        return;
    openScopes().removeOne(this);
    // A window's switch to its current section meanwhile (one that checks its section's option
    // when it opens) is no pick: only the user's pick stands, whichever section it is.
    if (m_swapped && picks() == m_picks)
        m_before.makeCurrent();
}
