/*
 * Joins a charging window's grid, its editor and the supplies of its exams, leaving prices and the
 * department and code columns to the derived window. The editor calls back through hooks; Enter in
 * a look-up column arrives at CommitCell, which hands the text to the commit for that column and
 * then tells the window to refresh. A commit that takes its text must move the editor on itself,
 * because the editor reads a cursor still on the open cell as a refusal.
 */
#include "ChargeEntry.h"

#include "Departments.h"
#include "Globals.h"
#include "LineDoctors.h"
#include "LineLookups.h"
#include "SqlConnection.h"
#include "Ui.h"

ChargeEntry::Switches ChargeEntry::Switches::current()
{
    const Globals &g = G();
    return { g.gFilmEnabled, g.gFilmStockCard, g.gItemReader, g.gItemPF };
}

ChargeEntry::ChargeEntry(Switches switches, const QList<ChargeGridModel::Column> &columns, GridRules rules)
    : m_switches(switches)
{
    m_model.setColumns(columns);
    // The grid starts without lines; the editor built below then adds the first one.
    m_model.setLines({});
    ChargeGridEditor::Hooks hooks;
    hooks.currentDepartment = [] { return G().gRevenueID; };
    hooks.commitCell
        = [this](const QString &value, const QString &department) { CommitCell(value, department); };
    hooks.computeRowAmount = [this] { ComputeRowAmount(); };
    hooks.computeTotal = [this] { notify(); };
    hooks.wrapped = [this](int row) { lineStarted(row); };
    hooks.statChosen = [this](int row, const QString &choice) { StatChosen(row, choice); };
    hooks.refused = [](const QString &message) { Ui::MsgBox(message, Ui::Exclamation); };
    // The hooks hold `this` and one reaches a pure virtual method, so none may run before the
    // derived constructor; the editor's constructor calls none of them.
    m_editor = std::make_unique<ChargeGridEditor>(m_model, std::move(rules), std::move(hooks));
}

ChargeEntry::~ChargeEntry() = default;

void ChargeEntry::notify()
{
    if (changed)
        changed();
}

void ChargeEntry::CommitCell(const QString &value, const QString &department)
{
    const GridRules &r = rules();
    const int row = m_editor->row();
    const int col = m_editor->col();
    if (col == r.department)
        commitDepartment(row, value);
    else if (col == r.code)
        commitCode(row, value, department);
    else if (col >= 0 && col == r.reader)
        commitReader(row, value);
    else if (col >= 0 && col == r.pf)
        commitProfFee(row, value);
    notify();
}

void ChargeEntry::commitReader(int row, const QString &value)
{
    // A doctor not picked leaves the cursor and the open editor where they are.
    if (LineDoctors::Pick(m_model, row, LineDoctors::Role::Reader, value))
        m_editor->moveOn();
}

void ChargeEntry::commitProfFee(int row, const QString &value)
{
    if (LineDoctors::Pick(m_model, row, LineDoctors::Role::ProfFee, value))
        m_editor->moveOn();
}

void ChargeEntry::StatChosen(int, const QString &) { }

bool ChargeEntry::SetRowDepartment(const QString &value)
{
    const GridRules &r = rules();
    return LineLookups::SetRowDepartment(
        m_model, m_editor->row(), value, { r.department, r.exam, r.location, r.inventoryCode });
}

bool ChargeEntry::LookupSupply(const QString &code, const QString &location)
{
    return LineLookups::LookupSupply(m_model, m_editor->row(), code, location);
}

void ChargeEntry::ReloadAllSupplies()
{
    m_supplies.clear();
    m_supplies.ReloadAllSupplies(CurrentConnection(), m_model.lines());
}

// A new line is begun: the supplies of the exam just finished are listed again.
void ChargeEntry::lineStarted(int row)
{
    // Only a department with the film stock card relists; elsewhere a new line leaves the supplies
    // as they are.
    if (m_switches.filmStockCard)
        m_supplies.RelistLineAbove(CurrentConnection(), m_model.lines(), row, G().gRevenueID);
}
