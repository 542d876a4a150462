#include "OutPatientEntry.h"

#include "Components.h"
#include "Departments.h"
#include "ExamPricing.h"
#include "FeeLookups.h"
#include "Globals.h"
#include "LineDoctors.h"
#include "MarkupSetup.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"
#include "clsRadioRevenueCode.h"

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

// With the installation's same-department rule, lines after the first keep to the department
// of the request: a department that maps to another radiology department is ignored.
bool OutPatientEntry::departmentAllowed(const QString &value) const
{
    const Globals &g = G();
    if (!g.gSameDepartmentOnly || m_editor->row() == 1)
        return true;
    const SqlConnection &c = CurrentConnection();
    QString mapped
        = c.scalar(QStringLiteral("SELECT RevenueID FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?"),
               { value })
              .toString();
    if (mapped.isEmpty())
        mapped = c.scalar(QStringLiteral("SELECT DepartmentCode FROM BUILD_FILE.tbCoRevenueCode "
                                         "WHERE risactive = '1' AND RecordStatus = 'A' AND RevenueID = ?"),
                      { value })
                     .toString();
    return mapped.isEmpty() || mapped == g.gRevenueID;
}

void OutPatientEntry::CommitCell(const QString &value, const QString &department)
{
    Globals &g = G();
    ChargeGridEditor &e = *m_editor;
    const int row = e.row();
    switch (e.col()) {
    case C::Department:
        if (departmentAllowed(value) && SetRowDepartment(value))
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
    clsRadioRevenueCode &code = SharedRevenueCode();
    if (!code.Validate(value))
        return false;
    const int row = m_editor->row();
    m_model.setCell(row, C::Department, code.RevenueID);
    m_model.setCell(row, C::Exam, code.Revenue);
    m_model.setCell(row, C::LocationID, code.LocationID);
    m_model.setCell(row, C::InventoryCode, code.InventoryCode);
    return true;
}

bool OutPatientEntry::LookupSupply(const QString &typed, const QString &location)
{
    Globals &g = G();
    const int row = m_editor->row();
    QString code = typed.trimmed();
    bool numeric = false;
    code.toDouble(&numeric);
    if (!numeric && g.gListDrugs) {
        QString title = m_model.cell(row, C::Exam).toLower();
        for (qsizetype i = 0; i < title.size(); ++i)
            if (i == 0 || title.at(i - 1) == QLatin1Char(' '))
                title[i] = title.at(i).toUpper();
        g.gListDrugs->ListTitle = title;
        g.gListDrugs->DrugsORCSR = false;
        code = g.gListDrugs->ShowList(code, true, location);
    }
    if (!g.gDrugSearch || code.isEmpty() || !g.gDrugSearch->SearchDrug(code, location)) {
        Ui::MsgBox(QStringLiteral("Supply not found on file."), Ui::Information);
        return false;
    }
    m_model.setCell(row, C::Code, code);
    m_model.setCell(row, C::Exam, g.gDrugSearch->Drug.DrugName);
    m_model.setCell(
        row, C::Price, Vb::FormatMoney(g.gZeroSupply ? 0 : g.gDrugSearch->Drug.Invent.SellingPriceIn));
    m_model.setCell(row, C::LocationID, location);
    m_model.setCell(row, C::Quantity, QStringLiteral("1"));
    return true;
}

bool OutPatientEntry::LookupFeeDoctor(const QString &code)
{
    Globals &g = G();
    if (!g.gCodeSearch)
        return false;
    g.gCodeSearch->SearchMode = true;
    if (!g.gCodeSearch->SearchListing(code, CodeSearchMode::Doctors))
        return false;
    const DoctorRecord &d = g.gCodeSearch->DoctorRecord;
    const int row = m_editor->row();
    m_model.setCell(row, C::Code, d.ResultCode);
    m_model.setCell(
        row, C::Exam, QStringLiteral("PROF. FEE: DR. ") + d.LastName + QStringLiteral(", ") + d.FirstName);
    m_model.setCell(row, C::Price, QString());
    m_model.setCell(row, C::Quantity, QString());
    return true;
}

void OutPatientEntry::ComputeRowAmount()
{
    const int row = m_editor->row();
    if (row >= 1 && row <= m_model.lineCount()) {
        const ChargeLine &l = m_model.line(row);
        m_model.setCell(row, C::Amount, Vb::FormatMoney(l.number(C::Price) * l.number(C::Quantity)));
    }
    InitMarkUps();
    notify();
}

void OutPatientEntry::InitMarkUps()
{
    const int unknown
        = Markup::recompute(m_model.linesForUpdate(), markups, conditions, MarkupVariant::outPatient());
    m_model.linesChanged();
    for (int i = 0; i < unknown; ++i)
        Ui::MsgBox(Markup::UnrecognisedOperatorText());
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

// A new line is begun: the supplies of the line above, when it is an exam of the department,
// are listed again as the exam now stands.
void OutPatientEntry::wrapped(int row)
{
    if (!m_switches.filmStockCard || row <= 1)
        return;
    const QString department = m_model.cell(row - 1, C::Department);
    if (department != G().gRevenueID)
        return;
    const QString above = QString::number(row - 1);
    m_supplies.RemoveExamSupplies(above);
    m_supplies.LoadExamSupplies(CurrentConnection(), m_model.cell(row - 1, C::Code), department, above);
}
