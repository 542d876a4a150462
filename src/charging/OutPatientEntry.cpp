#include "OutPatientEntry.h"

#include "Components.h"
#include "Departments.h"
#include "ExamPricing.h"
#include "FeeLookups.h"
#include "Globals.h"
#include "LineDoctors.h"
#include "LineLookups.h"
#include "MarkupSetup.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

namespace C = OutPatientColumn;

OutPatientEntry::Switches OutPatientEntry::Switches::current()
{
    const Globals &g = G();
    return { g.gFilmEnabled, g.gFilmStockCard, g.gItemReader, g.gItemPF };
}

OutPatientEntry::OutPatientEntry(Switches switches)
    : m_switches(switches)
{
    m_model.setColumns(OutPatientColumns(
        switches.filmEnabled, switches.filmStockCard, switches.itemReader, switches.itemPF));
    m_model.setLines({});
    ChargeGridEditor::Hooks hooks;
    hooks.currentDepartment = [] { return G().gRevenueID; };
    hooks.commitCell
        = [this](const QString &value, const QString &department) { CommitCell(value, department); };
    hooks.computeRowAmount = [this] { ComputeRowAmount(); };
    hooks.computeTotal = [this] { notify(); };
    hooks.wrapped = [this](int row) { wrapped(row); };
    hooks.statChosen = [this](int row, const QString &choice) { StatChosen(row, choice); };
    m_editor = std::make_unique<ChargeGridEditor>(m_model,
        GridRules::outPatient(
            switches.filmEnabled, switches.filmStockCard, switches.itemReader, switches.itemPF),
        std::move(hooks));
}

void OutPatientEntry::notify()
{
    if (changed)
        changed();
}

void OutPatientEntry::CommitCell(const QString &value, const QString &department)
{
    Globals &g = G();
    ChargeGridEditor &e = *m_editor;
    const int row = e.row();
    switch (e.col()) {
    case C::Department:
        if (LineLookups::DepartmentAllowed(row, value) && SetRowDepartment(value))
            e.moveOn();
        break;
    case C::Code: {
        StoredProcs::SwitchDepartment(department);
        if (g.gRevenueID == department) {
            m_lineDepartment = department;
            g.gSelectedRevenueID = m_model.cell(row, C::Department);
            const ExamPricing::Outcome priced = ExamPricing::ValidateExams(
                e, value, { patientKey ? patientKey() : QString(), conditions.portableBox });
            if (priced == ExamPricing::Outcome::Priced) {
                if (m_switches.filmStockCard) {
                    m_supplies.RemoveExamSupplies(QString::number(row));
                    m_supplies.LoadExamSupplies(
                        CurrentConnection(), m_model.cell(row, C::Code), department, QString::number(row));
                }
                ComputeRowAmount();
                e.moveOnKeepingLocks();
            }
            const QString dept = m_model.cell(row, C::Department), code = m_model.cell(row, C::Code);
            if (!code.isEmpty() && StoredProcs::IsFreeItem(dept, code))
                m_chargeCount = QStringLiteral(" Exam (code : ") + code
                    + QStringLiteral(") Charge Counter : ")
                    + QString::number(StoredProcs::GetChargeCount(dept, code));
        } else if (IsDoctorFeeDepartment(department)) {
            if (LookupFeeDoctor(value))
                e.moveOnKeepingLocks();
            else
                Ui::MsgBox(QStringLiteral("Invalid Code."), Ui::Exclamation);
        } else if (!m_model.cell(row, C::LocationID).isEmpty()) {
            if (LookupSupply(value, m_model.cell(row, C::LocationID))) {
                ComputeRowAmount();
                e.moveOn();
            }
        }
        break;
    }
    case C::Reader:
        if (LineDoctors::Pick(m_model, row, LineDoctors::Role::Reader, value))
            e.moveOn();
        break;
    case C::PF:
        e.setCurrentText(QStringLiteral("0"));
        if (LineDoctors::Pick(m_model, row, LineDoctors::Role::ProfFee, value))
            e.moveOn();
        break;
    default:
        break;
    }
    notify();
}

bool OutPatientEntry::SetRowDepartment(const QString &value)
{
    return LineLookups::SetRowDepartment(m_model, m_editor->row(), value);
}

bool OutPatientEntry::LookupSupply(const QString &typed, const QString &location)
{
    return LineLookups::LookupSupply(m_model, m_editor->row(), typed, location);
}

bool OutPatientEntry::LookupFeeDoctor(const QString &code)
{
    const int row = m_editor->row();
    if (!LineLookups::LookupFeeDoctor(m_model, row, code, QStringLiteral("PROF. FEE: DR. ")))
        return false;
    m_model.setCell(row, C::Price, QString());
    m_model.setCell(row, C::Quantity, QString());
    return true;
}

void OutPatientEntry::ComputeRowAmount()
{
    ExamPricing::SetRowAmount(m_model, m_editor->row(), C::Price, C::Quantity, C::Amount);
    InitMarkUps();
    notify();
}

void OutPatientEntry::InitMarkUps()
{
    ExamPricing::RecomputeMarkups(m_model, markups, conditions, MarkupVariant::outPatient());
}

void OutPatientEntry::StatChosen(int row, const QString &choice)
{
    markUpOption = MarkupSetup::option(CurrentConnection(), G().gRevenueID);
    // The department's STAT value decides whether the line is charged more; the optional
    // mark-up row names what its Stat cell shows.
    MarkupRate stat = markups.rate(MarkupKind::Stat);
    if (stat.value != 0 && markUpOption)
        stat = *markUpOption;
    if (LineDoctors::ChooseStat(m_model, row, choice, stat))
        InitMarkUps();
    notify();
}

double OutPatientEntry::total() const
{
    return SumColumn(m_model.lines(), C::Amount);
}

void OutPatientEntry::ReloadAllSupplies()
{
    m_supplies.clear();
    m_supplies.ReloadAllSupplies(CurrentConnection(), m_model.lines());
}

// A new line is begun: the supplies of the exam just finished are listed again.
void OutPatientEntry::wrapped(int row)
{
    if (m_switches.filmStockCard)
        m_supplies.RelistLineAbove(CurrentConnection(), m_model.lines(), row, G().gRevenueID);
}
