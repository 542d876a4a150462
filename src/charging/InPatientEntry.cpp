/*
 * Runs the in-patient charge grid: its layout, the rules for moving and typing, and what a
 * committed department or code does to its line. A department commit switches the current
 * department and tests whether the admission may be charged. A code commit then goes to exam
 * pricing, the doctor-fee look-up or the supply look-up, depending on that department.
 * ComputeRowAmount and a changed Stat choice end in InitMarkUps, which recomputes the mark-ups
 * over the whole list of lines. The editor's ColumnLocked flags are shared by the movement hook
 * and the commit methods, so the order in which they are set around moveOn matters.
 */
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

// Headings and widths are filled in by column index over I::Count default columns, so a column
// named in neither table keeps the model's defaults.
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
    // The heading stays set when films are off; only the width drops to 0.
    c[8].widthTwips = filmEnabled && !filmStockCard ? -1 : 0; // as wide as its heading
    // Fills three neighbouring columns starting at `first`, so the name and fee columns must
    // directly follow the Reader and PF columns.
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

bool inPatientFeeCell(const GridRules &r, int col)
{
    // The test for a negative column keeps "no column" from matching a fee rule that is itself
    // negative.
    return col >= 0 && (col == r.readerFee || col == r.pfFee);
}

// A fixed-rate exam keeps its price and amount; the price of a "C2" or doctor-fee line is typed.
void inPatientMoved(ChargeGridEditor &e)
{
    const GridRules &r = e.rules();
    const QString department = e.lineDepartment();
    if (e.model().cell(e.row(), C::CanEdit) == QLatin1String("Y"))
        e.ColumnLocked[r.price] = e.ColumnLocked[r.amount] = true;
    e.ColumnLocked[r.price] = department != r.typedPriceDepartment && !IsDoctorFeeDepartment(department);
}

// Enter: a quantity of 0 becomes 1; Amount is price x quantity; a fee changes the total.
void inPatientEntered(ChargeGridEditor &e)
{
    const GridRules &r = e.rules();
    // Corrected before the branches below, so that enteredPriceOrQuantity already works with the
    // 1.
    if (e.col() == r.quantity && Vb::Val(e.currentText()) == 0)
        e.setCurrentText(QStringLiteral("1"));
    // Amount is rebuilt from the line and replaces what was typed: price 750 and quantity 2 give
    // 1500 whatever the cell held.
    if (e.col() == r.amount) {
        const ChargeLine &l = e.model().line(e.row());
        e.model().setCell(e.row(), r.amount, Vb::FormatMoney(l.number(r.price) * l.number(r.quantity)));
        e.computeTotal();
    } else if (inPatientFeeCell(r, e.col())) {
        e.computeTotal();
    } else {
        GridRules::enteredPriceOrQuantity(e);
    }
}

// The quantity is entered as 1 (an MRI quantity is kept as it stands), the Reader cell keeps a
// doctor it names, and Amount is visited only on a fixed-rate line.
bool inPatientFocused(ChargeGridEditor &e)
{
    const GridRules &r = e.rules();
    if (e.col() == r.quantity) {
        if (G().gSectionForm == QLatin1String("MRI"))
            return false;
        e.editorChanged(QStringLiteral("1"));
        return true;
    }
    // The text is handed back to the editor so that the named doctor is kept. On a line of another
    // department than the editor's own, the cursor then goes straight on.
    if (e.col() == r.reader && !e.currentText().isEmpty()) {
        e.editorChanged(e.currentText());
        if (e.lineDepartment() != e.department())
            e.moveOn();
        return true;
    }
    if (e.col() == r.amount) {
        if (e.model().cell(e.row(), C::CanEdit) != QLatin1String("Y"))
            e.moveOn();
        return true;
    }
    return false;
}

// A line marked STAT stays Stat whatever text its mark-up wrote into the cell.
QString inPatientStatChoice(const ChargeGridEditor &e)
{
    const QString cell = e.currentText();
    // "* .25" is the one rate text recognised by itself; a Stat line showing any other rate text
    // is recognised only by the "Y" in its StatFlag column.
    const bool stat = cell.compare(QLatin1String("STAT"), Qt::CaseInsensitive) == 0
        || cell == QLatin1String("* .25") || e.model().cell(e.row(), I::StatFlag) == QLatin1String("Y");
    return stat ? QStringLiteral("Stat") : QStringLiteral("Routine");
}

} // namespace

GridRules InPatientGridRules(bool filmEnabled, bool filmStockCard, bool itemReader, bool itemPF)
{
    GridRules r;
    r.columns = I::Count;
    r.stat = C::Stat;
    r.statFlag = I::StatFlag;
    r.reader = C::Reader;
    r.readerFee = C::ReaderFee;
    r.pf = C::PF;
    r.pfFee = C::PFFee;
    // Each column starts locked and is opened below by name, so a newly added column stays closed
    // until it is opened here.
    r.locked = QList<bool>(r.columns, true);
    r.lookup = QList<bool>(r.columns, false);
    r.keyRules = QList<KeyRule>(r.columns, KeyRule::Any);
    for (int c : { C::Department, C::Code, C::Quantity, C::Stat })
        r.locked[c] = false;
    // The film cell is typed only when films are on and not taken from the stock card, the same
    // condition that gives the column its width in InPatientColumns.
    const bool films = filmEnabled && !filmStockCard;
    r.locked[C::FilmCell] = !films;
    if (films)
        r.filmCell = C::FilmCell;
    r.lookup[C::Department] = r.lookup[C::Code] = true;
    r.keyRules[C::Department] = r.keyRules[C::Code] = KeyRule::UpperCase;
    r.keyRules[C::Price] = r.keyRules[C::Quantity] = KeyRule::UnsignedNumber;
    r.lookup[C::Reader] = itemReader;
    r.locked[C::Reader] = r.locked[C::ReaderFee] = !itemReader;
    r.lookup[C::PF] = itemPF;
    r.locked[C::PF] = r.locked[C::PFFee] = !itemPF;
    // Going by the headings, these include the code, exam, price, quantity, amount, regular and
    // portable price and location: values that belong to the department chosen before and must not
    // pass to the new one.
    r.departmentClears = { 2, 3, 4, 5, 6, 7, 10, 11, 20 };
    r.moved = inPatientMoved;
    r.entered = inPatientEntered;
    r.focused = inPatientFocused;
    r.statChoice = inPatientStatChoice;
    return r;
}

// Columns and rules are built from the same switches, so the Reader and PF columns are shown and
// unlocked together.
InPatientEntry::InPatientEntry(Switches switches)
    : ChargeEntry(switches,
        InPatientColumns(switches.filmEnabled, switches.filmStockCard, switches.itemReader, switches.itemPF),
        InPatientGridRules(
            switches.filmEnabled, switches.filmStockCard, switches.itemReader, switches.itemPF))
{
}

QString InPatientEntry::cashBasisText()
{
    return QStringLiteral("Patient has been placed under cash basis. Please contact the credit and "
                          "collections officer.");
}

// Finds the section's flag column first, then reads that flag for the admission. A section without
// a flag is answered without a query.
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
    // A column name cannot be bound as a parameter, so it is placed in the text, and only from the
    // table above; the admission number is bound. The left join and COALESCE turn both a missing
    // tbPatient2 row and a null flag into '1', which permits.
    const Rows rows
        = c.query(QStringLiteral("SELECT COALESCE(p2.%1, '1') AS Okey FROM PATIENT_DATA.tbPatient p "
                                 "LEFT JOIN PATIENT_DATA.tbPatient2 p2 ON p.IDNum = p2.IDNum "
                                 "WHERE p.IDNum = ?")
                      .arg(QLatin1String(flag)),
            { admissionNum });
    if (rows.isEmpty())
        return true;
    const QString okey = rows.text(0, u"Okey").trimmed();
    // Only "0" and "False", in any letter case, refuse; any other text permits, an empty one
    // included.
    return okey.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0 && okey != QLatin1String("0");
}

QString InPatientEntry::noAccessText(const QString &department)
{
    return QStringLiteral("You have no access to the department '%1'.").arg(department);
}

// Works in a fixed order: check and store the department, switch to it, refuse it if the switch
// did not take, and only then move on and test for cash basis. A cash-basis patient does not undo
// the department; only `saveAllowed` carries the refusal.
void InPatientEntry::commitDepartment(int row, const QString &value)
{
    if (!LineLookups::DepartmentAllowed(row, value) || !SetRowDepartment(value))
        return;
    const GridRules &r = rules();
    // Taken from the cell after SetRowDepartment rather than from the typed value, so the tests
    // below judge what the line really holds.
    const QString department = m_model.cell(row, r.department);
    // Has to come before the next test, which compares gRevenueID with the department to see
    // whether the switch took effect. Doctor-fee lines and lines with a location are exempt from
    // it.
    StoredProcs::SwitchDepartment(department);
    // An exam is priced in its own department: one the user cannot work in is refused here, not
    // left for the exam code typed after it to do nothing.
    if (!IsDoctorFeeDepartment(department) && m_model.cell(row, r.location).isEmpty()
        && G().gRevenueID != department) {
        // The cells are blanked for each refused department, but the message appears only when the
        // department is missing from the user's list.
        if (!G().gDeptRevenueIDs.contains(department))
            Ui::MsgBox(noAccessText(department), Ui::Exclamation, Ui::appTitle());
        for (int column : { r.department, r.exam, r.location, r.inventoryCode })
            m_model.setCell(row, column, QString());
        // The department box empties with its cell: the refused code is not offered again.
        m_editor->editorChanged(QString());
        return;
    }
    m_editor->moveOn();
    const bool allowed
        = chargeAllowed(CurrentConnection(), admissionNum ? admissionNum() : QString(), G().gSectionForm);
    if (!allowed)
        Ui::MsgBox(
            cashBasisText() + QStringLiteral("\r\n Unable to continue."), Ui::Exclamation, Ui::appTitle());
    // Both results are reported, so the latest department commit decides: a permitted one after a
    // refused one passes true again.
    if (saveAllowed)
        saveAllowed(allowed);
}

void InPatientEntry::commitCode(int row, const QString &value, const QString &department)
{
    Globals &g = G();
    ChargeGridEditor &e = *m_editor;
    // Locked before any look-up, so a doctor or supply code that is not found leaves the quantity
    // closed.
    e.ColumnLocked[C::Quantity] = true;
    g.gSelectedRevenueID = department;
    StoredProcs::SwitchDepartment(department);
    if (g.gRevenueID == department) {
        const InPatientPricing::Outcome priced = InPatientPricing::ValidateExams(e, value,
            { admissionNum ? admissionNum() : QString(), roomNo ? roomNo() : QString(),
                editorText ? editorText() : QString() });
        // The line is not moved on, so the user can type another code, but the amounts and
        // mark-ups are still brought up to date with what the row now holds.
        if (!priced.priced) {
            ComputeRowAmount();
            return;
        }
        // moveOn can run inPatientMoved, which rewrites these locks for the cell it reaches, so
        // the values set by ValidateExams are saved first and put back afterwards. The quantity
        // lock follows `openQuantity` for this one move only.
        const bool price = e.ColumnLocked[C::Price], amount = e.ColumnLocked[C::Amount];
        e.ColumnLocked[C::Quantity] = !priced.openQuantity;
        // ValidateExams used the old quantity for its amount: with price 500 and an earlier
        // quantity of 3 it wrote 1500. ComputeRowAmount below brings that to 500 before mark-ups.
        m_model.setCell(row, C::Quantity, QStringLiteral("1"));
        e.moveOn();
        e.ColumnLocked[C::Price] = price;
        e.ColumnLocked[C::Amount] = amount;
        e.ColumnLocked[C::Quantity] = false;
        // ComputeRowAmount works on the editor's current row, and moveOn may have left the priced
        // one. The cursor is set back for the calculation and then returned to where it had gone.
        const int at = e.row();
        e.setCurrent(row, e.col());
        ComputeRowAmount();
        e.setCurrent(at, e.col());
    } else if (IsDoctorFeeDepartment(department)) {
        if (!LookupFeeDoctor(value)) {
            Ui::MsgBox(QStringLiteral("Invalid Code."), Ui::Exclamation);
            return;
        }
        // The three locks are changed for a single moveOn and restored straight after it.
        const bool price = e.ColumnLocked[C::Price], quantity = e.ColumnLocked[C::Quantity],
                   amount = e.ColumnLocked[C::Amount];
        e.ColumnLocked[C::Price] = true;
        e.ColumnLocked[C::Amount] = false;
        e.moveOn();
        e.ColumnLocked[C::Price] = price;
        e.ColumnLocked[C::Quantity] = quantity;
        e.ColumnLocked[C::Amount] = amount;
    } else if (!m_model.cell(row, C::LocationID).isEmpty()) {
        // The quantity is still locked during the move and is opened only once the supply has been
        // found.
        if (LookupSupply(value, m_model.cell(row, C::LocationID))) {
            e.moveOn();
            e.ColumnLocked[C::Quantity] = false;
        }
    }
}

// Clears the price and amount so that no figure from an earlier code stays on the line as the
// doctor's fee.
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
    // Lines count from 1. With the cursor outside them no amount is computed, but the mark-ups are
    // still refreshed.
    if (row >= 1 && row <= m_model.lineCount()) {
        const ChargeLine &l = m_model.line(row);
        m_model.setCell(row, C::Amount, Vb::FormatMoney(l.number(C::Quantity) * l.number(C::Price)));
    }
    // A line typed while a surcharge box is ticked is charged as the lines already there.
    InitMarkUps();
}

// Recomputes the lines first and writes the Stat cells afterwards, since the cell text depends on
// the current rate and conditions. ComputeRowAmount must have set the plain amount of a changed
// line before this runs.
void InPatientEntry::InitMarkUps()
{
    const MarkupVariant variant = MarkupVariant::inPatient();
    const int unknown = Markup::recompute(m_model.linesForUpdate(), markups, conditions, variant);
    // The Stat cell says what the line is charged as.
    const MarkupRate &stat = markups.rate(MarkupKind::Stat);
    for (ChargeLine &line : m_model.linesForUpdate()) {
        if (!line.hasCode(C::Code))
            continue;
        // A Stat line shows the rate's own text, or plain "Stat" while the rate is 0. Lines
        // without a code are left untouched.
        if (!Markup::applies(MarkupKind::Stat, line, conditions, variant))
            line.set(C::Stat, QStringLiteral("Routine"));
        else
            line.set(C::Stat, stat.value != 0 ? Markup::statText(stat) : QStringLiteral("Stat"));
    }
    m_model.linesChanged();
    // The messages wait until linesChanged has been called, and there is one for each unknown
    // operator that recompute counted.
    for (int i = 0; i < unknown; ++i)
        Ui::MsgBox(Markup::UnrecognisedOperatorText());
    notify();
}

void InPatientEntry::StatChosen(int row, const QString &choice)
{
    // Mark-ups are recomputed only when ChooseStat reports a change; listeners are notified either
    // way.
    if (LineDoctors::ChooseStat(m_model, row, choice, markups.rate(MarkupKind::Stat), I::StatFlag))
        InitMarkUps();
    notify();
}

// With amounts of 1000 and 500, a reader's fee of 200 and a professional fee of 300, a department
// with only itemReader on totals 1700.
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
