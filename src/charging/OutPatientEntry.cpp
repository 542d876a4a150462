/*
 * Carries out what the user commits in the lines of an out-patient request. A committed code is
 * treated as an exam, a doctor's fee or a supply; a priced exam or a supply then goes through
 * ComputeRowAmount, which sets the row's amount, has InitMarkUps recompute the surcharges and
 * notifies last. A STAT choice joins the same path at InitMarkUps. The lines live in m_model, and
 * the department in force is shared with the rest of the program through the globals.
 */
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

// Columns and editing rules are built from the same four switches and must stay so, or the rules
// would refer to columns the grid does not have.
OutPatientEntry::OutPatientEntry(Switches switches)
    : ChargeEntry(switches,
        OutPatientColumns(switches.filmEnabled, switches.filmStockCard, switches.itemReader, switches.itemPF),
        GridRules::outPatient(
            switches.filmEnabled, switches.filmStockCard, switches.itemReader, switches.itemPF))
{
}

// The cursor stays in the cell unless both steps succeed, and a department that is not allowed
// never reaches SetRowDepartment.
void OutPatientEntry::commitDepartment(int row, const QString &value)
{
    if (LineLookups::DepartmentAllowed(row, value) && SetRowDepartment(value))
        m_editor->moveOn();
}

void OutPatientEntry::commitCode(int row, const QString &value, const QString &department)
{
    Globals &g = G();
    ChargeGridEditor &e = *m_editor;
    // Must come first, as the branch below is chosen by gRevenueID as it stands after this call.
    StoredProcs::SwitchDepartment(department);
    if (g.gRevenueID == department) {
        m_lineDepartment = department;
        g.gSelectedRevenueID = m_model.cell(row, C::Department);
        const ExamPricing::Outcome priced = ExamPricing::ValidateExams(
            e, value, { patientKey ? patientKey() : QString(), conditions.portableBox });
        if (priced == ExamPricing::Outcome::Priced) {
            if (m_switches.filmStockCard) {
                // Supplies are kept under the row number, so those of the row's former exam go
                // before the new ones are loaded; otherwise both sets would remain.
                m_supplies.RemoveExamSupplies(QString::number(row));
                m_supplies.LoadExamSupplies(
                    CurrentConnection(), m_model.cell(row, C::Code), department, QString::number(row));
            }
            ComputeRowAmount();
            e.moveOnKeepingLocks();
        }
        // Read back from the row and not from the typed value, and done whatever the pricing
        // outcome was. For an item that is not free the former caption stays.
        const QString dept = m_model.cell(row, C::Department), code = m_model.cell(row, C::Code);
        if (!code.isEmpty() && StoredProcs::IsFreeItem(dept, code))
            m_chargeCount = QStringLiteral(" Exam (code : ") + code + QStringLiteral(") Charge Counter : ")
                + QString::number(StoredProcs::GetChargeCount(dept, code));
    } else if (IsDoctorFeeDepartment(department)) {
        if (LookupFeeDoctor(value))
            e.moveOnKeepingLocks();
        else
            Ui::MsgBox(QStringLiteral("Invalid Code."), Ui::Exclamation);
    } else if (!m_model.cell(row, C::LocationID).isEmpty()) {
        // A supply can be looked up only in a row that already has a location; without one, the
        // committed code has no effect here.
        if (LookupSupply(value, m_model.cell(row, C::LocationID))) {
            ComputeRowAmount();
            e.moveOn();
        }
    }
}

void OutPatientEntry::commitProfFee(int row, const QString &value)
{
    m_editor->setCurrentText(QStringLiteral("0"));
    ChargeEntry::commitProfFee(row, value);
}

// Price and quantity are emptied only once the doctor is found, so a failed look-up leaves both
// cells as they were.
bool OutPatientEntry::LookupFeeDoctor(const QString &code)
{
    const int row = m_editor->row();
    if (!LineLookups::LookupFeeDoctor(m_model, row, code, QStringLiteral("PROF. FEE: DR. ")))
        return false;
    m_model.setCell(row, C::Price, QString());
    m_model.setCell(row, C::Quantity, QString());
    return true;
}

// The order matters: InitMarkUps rewrites the amounts with the surcharges, and notify comes last
// so that listeners see finished values.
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
    // Changes a local copy only. With a department rate of "* .25" and an option of "+ 150", the
    // cell shows the option while InitMarkUps still charges by the department's rate. A department
    // value of 0 leaves the option unused.
    if (stat.value != 0 && markUpOption)
        stat = *markUpOption;
    // Amounts are recomputed only when ChooseStat reports true, but listeners are told either way.
    if (LineDoctors::ChooseStat(m_model, row, choice, stat))
        InitMarkUps();
    notify();
}

double OutPatientEntry::total() const
{
    return SumColumn(m_model.lines(), C::Amount);
}

// Rows count from 1. A choice already entered is kept, and no amount is recomputed here.
void OutPatientEntry::showUnchosenAsRoutine()
{
    for (int row = 1; row <= m_model.lineCount(); ++row) {
        if (m_model.line(row).hasCode(C::Code) && m_model.cell(row, C::Stat).trimmed().isEmpty())
            m_model.setCell(row, C::Stat, QStringLiteral("Routine"));
    }
}
