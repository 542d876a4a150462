#include "SectionState.h"

#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "ProgramEvents.h"
#include "SqlConnection.h"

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
QVector<const SectionScope *> &openScopes()
{
    static QVector<const SectionScope *> scopes;
    return scopes;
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
    if (before.revenueId().trimmed() == revenueId.trimmed())
        return before;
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
    return section;
}

void SectionState::notePick()
{
    ++picks();
}

void SectionState::followSavedSettings(QObject *window, SectionState &kept)
{
    QObject::connect(&ProgramEvents::hub(), &ProgramEvents::departmentSettingsSaved, window,
        [&kept](const QString &revenueId) { kept.takeSavedSettings(revenueId); });
}

// The setup saves the program's current section and refreshes the program's state from what it
// wrote: a window of that section takes its settings from there, keeping its own codes.
void SectionState::takeSavedSettings(const QString &revenueId)
{
    const SectionState saved = current();
    if (isEmpty() || this->revenueId().trimmed() != revenueId.trimmed()
        || saved.revenueId().trimmed() != revenueId.trimmed())
        return;
    const qsizetype codes = codeMembers().size();
    m_texts = m_texts.mid(0, codes) + saved.m_texts.mid(codes);
    m_flags = saved.m_flags;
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
