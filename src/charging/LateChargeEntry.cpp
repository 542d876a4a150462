#include "LateChargeEntry.h"

#include "ChargeLine.h"
#include "Components.h"
#include "Departments.h"
#include "ExamPricing.h"
#include "Globals.h"
#include "LateChargePricing.h"
#include "LateChargeSave.h"
#include "LineLookups.h"
#include "RequestStatements.h"
#include "Ui.h"
#include "Vb.h"

namespace C = OutPatientColumn;

QList<ChargeGridModel::Column> LateChargeColumns(bool filmShown)
{
    QList<ChargeGridModel::Column> c(LateChargeColumn::Count);
    const std::pair<int, const char *> headings[] = { { 1, "Department" }, { 2, "Code" }, { 3, "Exam" },
        { 4, "Price" }, { 5, "Quantity" }, { 6, "Amount" }, { 7, "Classifiction" }, { 8, "Film?" },
        { 9, "Can Edit?" }, { 10, "Regular" }, { 11, "Portable" }, { 19, "FixedRate" }, { 20, "LocationID" },
        { 21, "InventoryCode" }, { 23, "Highest Mark-up Limit" }, { 24, "Beyond Regular Hrs Mark-up" },
        { 25, "Company Mark-up" }, { 26, "Stat Mark-up" }, { 27, "ER Patient" }, { 28, "Holiday" } };
    for (const auto &[column, heading] : headings)
        c[column].heading = QString::fromLatin1(heading);
    for (auto &column : c)
        column.widthTwips = 0;
    const std::pair<int, int> widths[]
        = { { 0, 200 }, { 1, -1 }, { 2, 1000 }, { 3, 3000 }, { 4, 1000 }, { 5, 1000 }, { 6, 1000 } };
    for (const auto &[column, width] : widths)
        c[column].widthTwips = width;
    c[C::FilmCell].widthTwips = filmShown ? 500 : 0;
    return c;
}

namespace {

// Price, Quantity and Amount are typed on a fixed-rate line and on a line of another department
// (a fee or a supply), and passed over on any other.
void lateChargeMoved(ChargeGridEditor &e)
{
    const GridRules &r = e.rules();
    bool open = e.model().cell(e.row(), C::CanEdit) == QLatin1String("Y");
    if (e.lineDepartment() != e.department())
        open = true;
    e.ColumnLocked[r.price] = e.ColumnLocked[r.quantity] = e.ColumnLocked[r.amount] = !open;
}

void lateChargeEntered(ChargeGridEditor &e)
{
    const GridRules &r = e.rules();
    ChargeGridModel &m = e.model();
    const int row = e.row();
    // A typed amount is read as a typed price is, thousands commas and all.
    if (e.col() == r.amount)
        e.setCurrentText(ChargeAmount::ungrouped(e.currentText()));
    const auto money = [&m, row](int col) { return Vb::Val(Vb::FormatMoney(m.line(row).number(col))); };
    // A price or quantity entered prices the line from them again.
    if (e.col() == r.price || e.col() == r.quantity || (e.col() == r.amount && money(r.amount) == 0))
        m.setCell(row, C::TypedAmount, QString());
    if (e.col() == r.price) {
        if (G().gSectionForm != QLatin1String("MRI"))
            m.setCell(row, r.quantity, QStringLiteral("1"));
        m.setCell(row, r.amount, Vb::FormatMoney(money(r.price) * m.line(row).number(r.quantity)));
        if (e.lineDepartment() == e.department())
            e.computeRowAmount();
        e.computeTotal();
    } else if (e.col() == r.quantity) {
        e.computeRowAmount();
        e.computeTotal();
    } else if (e.col() == r.amount) {
        const double typed = money(r.amount);
        if (typed == 0) {
            m.setCell(
                row, r.amount, Vb::FormatMoney(m.line(row).number(r.price) * m.line(row).number(r.quantity)));
        } else {
            // Every line is priced again (after each commit and before the save): the typed
            // amount stands for price x quantity there, so that the amount saved is the one typed
            // even where the quantity does not divide it; the price shows it per unit.
            if (m.line(row).number(r.quantity) == 0)
                m.setCell(row, r.quantity, QStringLiteral("1"));
            m.setCell(row, C::TypedAmount, Vb::FormatMoney(typed));
            m.setCell(row, r.price, Vb::FormatMoney(typed / m.line(row).number(r.quantity)));
            m.setCell(row, r.amount, Vb::FormatMoney(typed));
            if (e.lineDepartment() == e.department())
                e.computeRowAmount();
        }
        e.computeTotal();
    }
}

bool lateChargeFocused(ChargeGridEditor &e, const std::function<bool()> &reasonFirst)
{
    const GridRules &r = e.rules();
    if (e.col() == r.price && e.model().cell(e.row(), C::CanEdit) == QLatin1String("Y")) {
        e.moveOn();
        return true;
    }
    if (reasonFirst && reasonFirst())
        return true;
    if (e.col() != r.quantity)
        return false;
    if (e.editorText().isEmpty())
        e.editorChanged(QStringLiteral("1"));
    if (e.model().cell(e.row(), r.classification) == QLatin1String("A"))
        e.editorKeyPress(13);
    return true;
}

} // namespace

GridRules LateChargeGridRules(bool filmShown)
{
    GridRules r;
    r.columns = LateChargeColumn::Count;
    r.locked = QList<bool>(r.columns, true);
    r.lookup = QList<bool>(r.columns, false);
    r.keyRules = QList<KeyRule>(r.columns, KeyRule::Any);
    for (int c : { C::Department, C::Code, C::Quantity })
        r.locked[c] = false;
    r.locked[C::FilmCell] = !filmShown;
    if (filmShown)
        r.filmCell = C::FilmCell;
    r.lookup[C::Department] = r.lookup[C::Code] = true;
    r.keyRules[C::Department] = r.keyRules[C::Code] = KeyRule::UpperCase;
    r.keyRules[C::Price] = r.keyRules[C::Quantity] = KeyRule::UnsignedNumber;
    r.moved = lateChargeMoved;
    // A typed amount is read as every amount is, as Price is: a text that is none is refused, never
    // read in part; so is an amount below zero or with more decimals than cents. Any zero, typed or
    // written by the program, stands for the price times the quantity. Each refusal names the line
    // by the kind the save writes it as.
    r.lineName = [](const ChargeGridEditor &e) { return LateChargeSave::lineName(e.model().line(e.row())); };
    r.refusal = [](const ChargeGridEditor &e) {
        return e.col() == e.rules().amount ? ChargeAmount::refusal(e.lineName(), e.currentText()) : QString();
    };
    r.entered = lateChargeEntered;
    r.focused = [](ChargeGridEditor &e) { return lateChargeFocused(e, {}); };
    return r;
}

namespace {
GridRules lateChargeRulesOf(LateChargeEntry *entry, bool filmShown)
{
    GridRules r = LateChargeGridRules(filmShown);
    r.focused = [entry](ChargeGridEditor &e) { return lateChargeFocused(e, entry->reasonFirst); };
    return r;
}
} // namespace

LateChargeEntry::LateChargeEntry(Switches switches)
    : ChargeEntry(
        switches, LateChargeColumns(switches.filmShown()), lateChargeRulesOf(this, switches.filmShown()))
{
}

void LateChargeEntry::commitDepartment(int, const QString &value)
{
    if (SetRowDepartment(value))
        m_editor->moveOn();
}

void LateChargeEntry::commitCode(int row, const QString &value, const QString &department)
{
    ChargeGridEditor &e = *m_editor;
    m_model.setCell(row, C::TypedAmount, QString());
    StoredProcs::SwitchDepartment(department);
    if (G().gRevenueID == department) {
        const LateChargePricing::LineContext context { admissionNum ? admissionNum() : QString(),
            rateClass ? rateClass() : QString(), conditions.holidayBox, conditions.portableBox,
            option.value_or(MarkupRate {}) };
        if (!LateChargePricing::ValidateExams(e, value, context))
            return;
        m_model.setCell(row, C::Quantity, QStringLiteral("1"));
        ExamPricing::SetRowAmount(m_model, row, C::Price, C::Quantity, C::Amount);
        e.moveOnKeepingLocks();
        InitMarkUps();
    } else if (RequestStatements::isDoctorFeeDepartment(department)) {
        if (!LookupFeeDoctor(value)) {
            Ui::MsgBox(QStringLiteral("Invalid Code."), Ui::Exclamation);
            return;
        }
        e.moveOnKeepingLocks();
    } else if (!m_model.cell(row, C::LocationID).isEmpty()) {
        if (LookupSupply(value, m_model.cell(row, C::LocationID)))
            e.moveOn();
    }
}

bool LateChargeEntry::LookupFeeDoctor(const QString &code)
{
    const int row = m_editor->row();
    if (!LineLookups::LookupFeeDoctor(m_model, row, code, QStringLiteral("PROF. FEE: DR. ")))
        return false;
    // The fee is typed as the line's price.
    m_model.setCell(row, C::Price, QString());
    m_model.setCell(row, C::Quantity, QString());
    return true;
}

bool LateChargeEntry::LookupSupply(const QString &code, const QString &location)
{
    Globals &g = G();
    const int row = m_editor->row();
    const QString item = LineLookups::PickSupplyCode(code, m_model.cell(row, C::Exam), location);
    if (!g.gDrugSearch || item.isEmpty() || !g.gDrugSearch->SearchDrug(item, location)) {
        Ui::MsgBox(QStringLiteral("Supply not found on file."), Ui::Information);
        return false;
    }
    m_model.setCell(row, C::Code, item);
    m_model.setCell(row, C::Exam, g.gDrugSearch->Drug.DrugName);
    m_model.setCell(row, C::Price, Vb::FormatMoney(g.gDrugSearch->Drug.Invent.SellingPriceIn));
    return true;
}

void LateChargeEntry::ComputeRowAmount()
{
    const int row = m_editor->row();
    if (row >= 1 && row <= m_model.lineCount()) {
        const ChargeLine &l = m_model.line(row);
        m_model.setCell(row, C::Amount, Vb::FormatMoney(l.number(C::Price) * l.number(C::Quantity)));
    }
    InitMarkUps();
}

void LateChargeEntry::InitMarkUps()
{
    ExamPricing::RecomputeMarkups(m_model, markups, conditions, MarkupVariant::lateCharge());
    notify();
}

double LateChargeEntry::total() const
{
    return SumColumn(m_model.lines(), C::Amount);
}
