#include "ChargeEntry.h"

#include "Departments.h"
#include "Globals.h"
#include "LineDoctors.h"
#include "LineLookups.h"
#include "SqlConnection.h"

namespace C = OutPatientColumn;

ChargeEntry::Switches ChargeEntry::Switches::current()
{
    const Globals &g = G();
    return { g.gFilmEnabled, g.gFilmStockCard, g.gItemReader, g.gItemPF };
}

ChargeEntry::ChargeEntry(Switches switches, const QList<ChargeGridModel::Column> &columns, GridRules rules,
    bool profFeeStartsAtZero)
    : m_switches(switches)
    , m_profFeeStartsAtZero(profFeeStartsAtZero)
{
    m_model.setColumns(columns);
    m_model.setLines({});
    ChargeGridEditor::Hooks hooks;
    hooks.currentDepartment = [] { return G().gRevenueID; };
    hooks.commitCell
        = [this](const QString &value, const QString &department) { CommitCell(value, department); };
    hooks.computeRowAmount = [this] { ComputeRowAmount(); };
    hooks.computeTotal = [this] { notify(); };
    hooks.wrapped = [this](int row) { wrapped(row); };
    hooks.statChosen = [this](int row, const QString &choice) { StatChosen(row, choice); };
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
    ChargeGridEditor &e = *m_editor;
    const int row = e.row();
    switch (e.col()) {
    case C::Department:
        commitDepartment(row, value);
        break;
    case C::Code:
        commitCode(row, value, department);
        break;
    case C::Reader:
        if (LineDoctors::Pick(m_model, row, LineDoctors::Role::Reader, value))
            e.moveOn();
        break;
    case C::PF:
        if (m_profFeeStartsAtZero)
            e.setCurrentText(QStringLiteral("0"));
        if (LineDoctors::Pick(m_model, row, LineDoctors::Role::ProfFee, value))
            e.moveOn();
        break;
    default:
        break;
    }
    notify();
}

bool ChargeEntry::SetRowDepartment(const QString &value)
{
    return LineLookups::SetRowDepartment(m_model, m_editor->row(), value);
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
void ChargeEntry::wrapped(int row)
{
    if (m_switches.filmStockCard)
        m_supplies.RelistLineAbove(CurrentConnection(), m_model.lines(), row, G().gRevenueID);
}
