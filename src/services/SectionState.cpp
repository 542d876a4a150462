#include "SectionState.h"

#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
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
    : m_own(own)
{
    if (own.isEmpty())
        return;
    m_before = SectionState::current();
    m_swapped = !(m_before == own);
    if (m_swapped)
        own.makeCurrent();
}

SectionScope::~SectionScope()
{
    // A section's settings read again meanwhile (a window that checks its current section's option
    // reloads them) are no switch: only another section's code is.
    if (m_swapped && SectionState::current().revenueId() == m_own.revenueId())
        m_before.makeCurrent();
}
