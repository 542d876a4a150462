#include "InPatientEntry.h"

#include "Departments.h"
#include "Globals.h"
#include "InPatientPricing.h"
#include "LineDoctors.h"
#include "LineLookups.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

namespace C = OutPatientColumn;
namespace I = InPatientColumn;

QList<ChargeGridModel::Column> InPatientColumns(
    bool filmEnabled, bool filmStockCard, bool itemReader, bool itemPF)
{
    QList<ChargeGridModel::Column> c(I::Count);
    const std::pair<int, const char *> headings[] = { { 1, "Department" }, { 2, "Code" }, { 3, "Exam" },
        { 4, "Price" }, { 5, "Quantity" }, { 6, "Amount" }, { 8, "Enter Film" }, { 9, "Can Edit?" },
        { 10, "Regular Price" }, { 11, "Portable Price" }, { 19, "FixRate" }, { 20, "Location" },
        { 21, "InventoryCode" }, { 22, "Highest Mark-up Limit" }, { 23, "Beyond Regular Hrs Mark-up" },
        { 24, "Company Mark-up" }, { 25, "Stat Mark-up" }, { 26, "ER Patient" }, { 27, "Holiday" },
        { 40, "Stat" } };
    for (const auto &[column, heading] : headings)
        c[column].heading = QString::fromLatin1(heading);
    const std::pair<int, int> widths[] = { { 0, 200 }, { 1, -1 }, { 2, 900 }, { 3, 3000 }, { 4, 1000 },
        { 5, 1000 }, { 6, 1000 }, { 40, 750 } };
    for (const auto &[column, width] : widths)
        c[column].widthTwips = width;
    c[8].widthTwips = filmEnabled && !filmStockCard ? -1 : 0; // as wide as its heading
    const auto doctor = [&c](bool shown, int first, const char *id, const char *name, const char *fee) {
        if (!shown)
            return;
        c[first] = { QString::fromLatin1(id), 1000 };
        c[first + 1] = { QString::fromLatin1(name), 2500 };
        c[first + 2] = { QString::fromLatin1(fee), 1000 };
    };
    doctor(itemReader, C::Reader, "Reader", "Reader Name", "ReaderFee");
    doctor(itemPF, C::PF, "PF", "PFName", "PFFee");
    return c;
}

namespace {

GridRules inPatientRules(const ChargeEntry::Switches &s)
{
    GridRules rules = GridRules::inPatient(s.filmEnabled, s.filmStockCard, s.itemReader, s.itemPF);
    // An MRI quantity is kept as it stands; elsewhere entering it starts from 1.
    rules.quantityResetsOnFocus = [] { return G().gSectionForm != QLatin1String("MRI"); };
    return rules;
}

} // namespace

InPatientEntry::InPatientEntry(Switches switches)
    : ChargeEntry(switches,
        InPatientColumns(switches.filmEnabled, switches.filmStockCard, switches.itemReader, switches.itemPF),
        inPatientRules(switches), false)
{
}

QString InPatientEntry::cashBasisText()
{
    return QStringLiteral("Patient has been placed under cash basis. Please contact the credit and "
                          "collections officer.");
}

bool InPatientEntry::chargeAllowed(
    const SqlConnection &c, const QString &admissionNum, const QString &sectionForm)
{
    // The section's own permission column; a section outside the seven always permits.
    static const std::pair<const char *, const char *> flags[]
        = { { "CTSCAN", "OkeyCT" }, { "XRAY", "OkeyXray" }, { "ULTRA", "OkeyUltra" }, { "MRI", "OkeyMRI" },
              { "MAMMO", "OkeyMM" }, { "OBULTRA", "OkeyOB" }, { "NUCLEAR", "OkeyNu" } };
    const char *flag = nullptr;
    for (const auto &[form, column] : flags)
        if (sectionForm == QLatin1String(form))
            flag = column;
    if (!flag)
        return true;
    const Rows rows
        = c.query(QStringLiteral("SELECT COALESCE(p2.%1, '1') AS Okey FROM PATIENT_DATA.tbPatient p "
                                 "LEFT JOIN PATIENT_DATA.tbPatient2 p2 ON p.IDNum = p2.IDNum "
                                 "WHERE p.IDNum = ?")
                      .arg(QLatin1String(flag)),
            { admissionNum });
    if (rows.isEmpty())
        return true;
    const QString okey = rows.text(0, u"Okey").trimmed();
    return okey.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0 && okey != QLatin1String("0");
}

void InPatientEntry::commitDepartment(int row, const QString &value)
{
    if (!LineLookups::DepartmentAllowed(row, value) || !SetRowDepartment(value))
        return;
    m_editor->moveOn();
    StoredProcs::SwitchDepartment(m_model.cell(row, C::Department));
    const bool allowed
        = chargeAllowed(CurrentConnection(), admissionNum ? admissionNum() : QString(), G().gSectionForm);
    if (!allowed)
        Ui::MsgBox(
            cashBasisText() + QStringLiteral("\r\n Unable to continue."), Ui::Exclamation, Ui::appTitle());
    if (saveAllowed)
        saveAllowed(allowed);
}

void InPatientEntry::commitCode(int row, const QString &value, const QString &department)
{
    Globals &g = G();
    ChargeGridEditor &e = *m_editor;
    e.ColumnLocked[C::Quantity] = true;
    g.gSelectedRevenueID = department;
    StoredProcs::SwitchDepartment(department);
    if (g.gRevenueID == department) {
        const InPatientPricing::Outcome priced = InPatientPricing::ValidateExams(e, value,
            { admissionNum ? admissionNum() : QString(), roomNo ? roomNo() : QString(),
                editorText ? editorText() : QString() });
        if (!priced.priced) {
            ComputeRowAmount();
            return;
        }
        const bool price = e.ColumnLocked[C::Price], amount = e.ColumnLocked[C::Amount];
        e.ColumnLocked[C::Quantity] = !priced.openQuantity;
        m_model.setCell(row, C::Quantity, QStringLiteral("1"));
        e.moveOn();
        e.ColumnLocked[C::Price] = price;
        e.ColumnLocked[C::Amount] = amount;
        e.ColumnLocked[C::Quantity] = false;
        const int at = e.row();
        e.setCurrent(row, e.col());
        ComputeRowAmount();
        e.setCurrent(at, e.col());
    } else if (IsDoctorFeeDepartment(department)) {
        if (!LookupFeeDoctor(value)) {
            Ui::MsgBox(QStringLiteral("Invalid Code."), Ui::Exclamation);
            return;
        }
        const bool price = e.ColumnLocked[C::Price], quantity = e.ColumnLocked[C::Quantity],
                   amount = e.ColumnLocked[C::Amount];
        e.ColumnLocked[C::Price] = true;
        e.ColumnLocked[C::Amount] = false;
        e.moveOn();
        e.ColumnLocked[C::Price] = price;
        e.ColumnLocked[C::Quantity] = quantity;
        e.ColumnLocked[C::Amount] = amount;
    } else if (!m_model.cell(row, C::LocationID).isEmpty()) {
        if (LookupSupply(value, m_model.cell(row, C::LocationID))) {
            e.moveOn();
            e.ColumnLocked[C::Quantity] = false;
        }
    }
}

bool InPatientEntry::LookupFeeDoctor(const QString &code)
{
    const int row = m_editor->row();
    if (!LineLookups::LookupFeeDoctor(m_model, row, code, QStringLiteral("DR. ")))
        return false;
    // The fee is typed as the price of one: a fee line with no quantity could never be saved.
    m_model.setCell(row, C::Price, QString());
    m_model.setCell(row, C::Quantity, QStringLiteral("1"));
    m_model.setCell(row, C::Amount, QString());
    return true;
}

void InPatientEntry::ComputeRowAmount()
{
    const int row = m_editor->row();
    if (row >= 1 && row <= m_model.lineCount()) {
        const ChargeLine &l = m_model.line(row);
        m_model.setCell(row, C::Amount, Vb::FormatMoney(l.number(C::Quantity) * l.number(C::Price)));
    }
    // A line typed while a surcharge box is ticked is charged as the lines already there.
    InitMarkUps();
}

void InPatientEntry::InitMarkUps()
{
    const MarkupVariant variant = MarkupVariant::inPatient();
    const int unknown = Markup::recompute(m_model.linesForUpdate(), markups, conditions, variant);
    // The Stat cell says what the line is charged as.
    const MarkupRate &stat = markups.rate(MarkupKind::Stat);
    for (ChargeLine &line : m_model.linesForUpdate()) {
        if (!line.hasCode(C::Code))
            continue;
        if (!Markup::applies(MarkupKind::Stat, line, conditions, variant))
            line.set(C::Stat, QStringLiteral("Routine"));
        else
            line.set(C::Stat, stat.value != 0 ? Markup::statText(stat) : QStringLiteral("Stat"));
    }
    m_model.linesChanged();
    for (int i = 0; i < unknown; ++i)
        Ui::MsgBox(Markup::UnrecognisedOperatorText());
    notify();
}

void InPatientEntry::StatChosen(int row, const QString &choice)
{
    if (LineDoctors::ChooseStat(m_model, row, choice, markups.rate(MarkupKind::Stat), I::StatFlag))
        InitMarkUps();
    notify();
}

double InPatientEntry::total() const
{
    // A fee counts where the department charges it: a hidden fee column is never saved.
    double total = SumColumn(m_model.lines(), C::Amount);
    if (m_switches.itemReader)
        total += SumColumn(m_model.lines(), C::ReaderFee);
    if (m_switches.itemPF)
        total += SumColumn(m_model.lines(), C::PFFee);
    return total;
}
