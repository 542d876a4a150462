/*
 * Builds the lines of a cash assessment: exams, supplies, default films and doctors' fees, each
 * with room for a reader's fee. The line's department decides which look-up a committed code goes
 * to, and that look-up fills the row the editor stands on. For an exam, searchesFor lists the
 * searches to try and choose settles one rate from the record that was found. The look-ups read
 * the current department and its settings from the shared Globals, so the department is switched
 * before a code is searched. Mark-ups are worked out again after a code is committed or an amount
 * recomputed.
 */
#include "AssessmentEntry.h"

#include "CodeSearchForm.h"
#include "Components.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "ExamSupplies.h"
#include "FeeLookups.h"
#include "Globals.h"
#include "LineLookups.h"
#include "PatientChecks.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"
#include "clsRadioRevenueCode.h"

namespace A = AssessmentColumn;
using ExamPricing::ClassificationRule;

namespace AssessmentRates {

// Picks the searches by section form and line department; ValidateExams tries them in list order
// and the first hit wins. An empty list makes every code fail. On the ULTRA form a "US" line gets
// two searches, ultrasound exams and then other revenues, while a line of another department gets
// none.
QList<Search> searchesFor(const QString &form, const QString &lineDepartment, const QString &revenueId)
{
    const auto other = [&lineDepartment](ClassificationRule rule, bool byKind) {
        return Search { CodeSearchMode::OtherRevenues, rule, byKind, lineDepartment };
    };
    if (form == QLatin1String("CTSCAN"))
        return { { CodeSearchMode::CTExams, ClassificationRule::FromRecord, true, {} } };
    if (form == QLatin1String("NUCLEAR"))
        return { { CodeSearchMode::NuclearExams, ClassificationRule::AlwaysA, true, {} } };
    if (form == QLatin1String("XRAY")) {
        if (lineDepartment == QLatin1String("XR"))
            return { { CodeSearchMode::XRayExams, ClassificationRule::FromRecord, true, {} } };
        return { other(ClassificationRule::Empty, false) };
    }
    if (form == QLatin1String("ULTRA")) {
        if (lineDepartment != QLatin1String("US"))
            return {};
        return { { CodeSearchMode::UltrasoundExams, ClassificationRule::FromRecord, true, {} },
            other(ClassificationRule::Empty, false) };
    }
    // A form not named above searches other revenues only, and only for a line of the current
    // department.
    if (lineDepartment == revenueId)
        return { other(ClassificationRule::AlwaysA, true) };
    return {};
}

// Starts from rate A and lets later steps overwrite it, so the order of the steps is their
// priority. With cash basis "3" and room class "C" the letter step gives rates[2]; an ER patient
// under erCash still ends on rates[1].
double choose(const Inputs &in)
{
    double rate = in.rates[0];
    // With byPatientKind each kind follows its own switch. Without it the switches are not read:
    // walk-ins and in-patients get the cash basis, out-patients do not.
    const bool cashBasisApplies = in.byPatientKind ? (in.kind == PatientKind::InPatient && in.evaluIPD)
            || (in.kind == PatientKind::OutPatient && in.evaluOPD)
            || (in.kind == PatientKind::WalkIn && in.evaluWalkIn)
                                                   : in.kind != PatientKind::OutPatient;
    if (cashBasisApplies) {
        bool number = false;
        // Blank text is no number either and throws. The text is parsed only when the basis
        // applies, so a bad value does not stop the pricing of other patients.
        const double basis = in.cashBasis.trimmed().toDouble(&number);
        if (!number)
            throw RadError(
                QStringLiteral("The department's cash basis \"%1\" is not a number.").arg(in.cashBasis),
                QStringLiteral("ValidateExams"));
        if (basis == 1) {
            rate = in.rates[6];
        } else if (basis == 2) {
            rate = in.rates[0];
        } else {
            // The letter's distance from 'A' is the index: "c" becomes "C" and then 2. The length
            // and range tests keep the index within the eight rates; a blank or longer class
            // leaves rate A.
            const QString letter = in.roomClass.toUpper();
            if (letter.size() == 1 && letter.at(0) >= QLatin1Char('A') && letter.at(0) <= QLatin1Char('H'))
                rate = in.rates[size_t(letter.at(0).unicode() - 'A')];
        }
    }
    if (in.rateGForClassG && in.roomClass == QLatin1String("G"))
        rate = in.classGRate;
    if (in.erCash && in.erPatient)
        rate = in.rates[1];
    return rate;
}

} // namespace AssessmentRates

QList<ChargeGridModel::Column> AssessmentColumns(bool filmShown)
{
    // The list has its full length from the start, so columns 13 to 19, which get no heading
    // below, still exist and a column's number stays its position in the list.
    QList<ChargeGridModel::Column> c(A::Count);
    const auto set = [&c](int column, const char *heading, int width) {
        c[column] = { QString::fromLatin1(heading), width };
    };
    set(0, "", 200);
    set(1, "Department", 1000);
    set(2, "Code", 1000);
    set(3, "Particular", 4000);
    set(4, "Price", 1000);
    set(5, "Quantity", 1000);
    set(6, "Amount", 1000);
    set(7, "Regular Price", 0);
    set(8, "Portable Price", 0);
    set(9, "Classification", 0);
    set(10, "FixedPrice", 0);
    set(11, "FixedPrice", 0);
    set(12, "", filmShown ? 500 : 0);
    set(20, "Highest Mark-up Limit", 0);
    set(21, "Beyond Regular Hrs Mark-up", 0);
    set(22, "Company Mark-up", 0);
    set(23, "Stat Mark-up", 0);
    set(24, "ER Patient", 0);
    set(25, "Holiday", 0);
    set(26, "ReaderID", 1000);
    set(27, "Reader", 3500);
    set(28, "Reader's Fee", 1000);
    return c;
}

GridRules AssessmentGridRules(bool filmShown)
{
    GridRules r;
    r.columns = A::Count;
    r.classification = A::Classification;
    r.reader = A::ReaderID;
    r.readerFee = A::ReaderFee;
    r.filmCounts = A::Film1;
    r.exam = A::Particular;
    r.location = A::Location;
    r.inventoryCode = -1;
    // These lists are only the starting state. The editor works on copies, which reset() fills
    // from here and the look-ups change line by line.
    r.locked = QList<bool>(r.columns, false);
    r.lookup = QList<bool>(r.columns, false);
    r.keyRules = QList<KeyRule>(r.columns, KeyRule::Any);
    for (int c : { 3, 4, 6, 7, 8, 9, 10, 11, 27 })
        r.locked[c] = true;
    for (int c = A::Film1; c <= A::Holiday; ++c)
        r.locked[c] = true;
    r.locked[A::FilmButton] = !filmShown;
    if (filmShown)
        r.filmCell = A::FilmButton;
    r.lookup[A::Department] = r.lookup[A::Code] = r.lookup[A::ReaderID] = true;
    r.keyRules[A::Department] = r.keyRules[A::Code] = KeyRule::UpperCase;
    r.keyRules[A::Quantity] = KeyRule::SignedNumber;
    r.departmentClears = { 2, 3, 4, 5, 6, 7, 8, 9, 11 };
    // Quantity keeps the lock of the exam's look-up; Price opens for "C2" lines and for an exam
    // whose rate is not fixed.
    r.moved = GridRules::movedLockingPrice;
    r.entered = GridRules::enteredPriceOrQuantity;
    // priceExam writes "Y" into this cell when the record's FixRate is "N", so "Y" stands for a
    // price that may be typed.
    r.priceTyped = [](const ChargeLine &l) { return l.cell(A::FixedPrice) == QLatin1String("Y"); };
    return r;
}

MarkupVariant AssessmentMarkupVariant()
{
    return MarkupVariant::assessment();
}

// Columns and rules take the same filmShown value, because the film column must be unlocked when
// it has a width and locked when it has none.
AssessmentEntry::AssessmentEntry(Switches switches)
    : ChargeEntry(
        switches, AssessmentColumns(switches.filmShown()), AssessmentGridRules(switches.filmShown()))
{
}

// Look-ups change the editor's column locks, so the three column tables are copied from the rules
// again; otherwise the last exam's quantity lock would carry over into the next assessment. Rows
// count from 1, so the cursor lands on the one blank line just appended.
void AssessmentEntry::reset()
{
    ChargeGridEditor &e = *m_editor;
    e.leaveCell();
    m_model.setLines({});
    m_model.appendLine();
    e.ColumnLocked = e.rules().locked;
    e.ColumnLookup = e.rules().lookup;
    e.ColumnKeyFilter = e.rules().keyRules;
    e.setCurrent(1, A::Department);
    notify();
}

namespace {

// Moves on with Price, Quantity and Amount as they stand after the look-up, the quantity only
// when `quantityOpen`; the three locks hold again once the cursor has moved.
void moveOnPast(ChargeGridEditor &e, bool quantityOpen)
{
    // The cursor passes over locked columns, so Price and Amount are locked just for this move.
    // The old locks are kept first because they differ from line to line.
    const QList<bool> kept = e.ColumnLocked;
    e.ColumnLocked[A::Price] = e.ColumnLocked[A::Amount] = true;
    e.ColumnLocked[A::Quantity] = !quantityOpen;
    e.moveOn();
    // Only these three are put back, not the whole list, so a change that moveOn makes to another
    // column's lock survives.
    for (int c : { A::Price, A::Quantity, A::Amount })
        e.ColumnLocked[c] = kept.at(c);
}

} // namespace

// The row takes the department only after DepartmentAllowed accepts it, and the cursor moves only
// when both steps succeed.
void AssessmentEntry::commitDepartment(int row, const QString &value)
{
    if (LineLookups::DepartmentAllowed(row, value) && SetRowDepartment(value))
        m_editor->moveOn();
}

// Sends the code to one of three look-ups. A doctor's fee department goes to the doctors, a
// department that is current after the switch goes to the exams, and any other is treated as a
// supply department. The comparison with gRevenueID therefore has to follow SwitchDepartment.
// Mark-ups are recomputed whether or not the look-up succeeds.
void AssessmentEntry::commitCode(int row, const QString &value, const QString &department)
{
    Globals &g = G();
    ChargeGridEditor &e = *m_editor;
    // A doctor's fee is priced by its doctor: no department is made current for it, so a fee
    // revenue without a department of its own is no failure to report.
    const bool fee = IsDoctorFeeDepartment(department);
    if (!fee)
        StoredProcs::SwitchDepartment(department);
    if (!fee && g.gRevenueID == department) {
        // ValidateExams loads its mark-up settings by this value, so it is set before the call.
        g.gSelectedRevenueID = department;
        if (ValidateExams(value)) {
            m_model.setCell(row, A::Quantity, QStringLiteral("1"));
            moveOnPast(e, !e.ColumnLocked.at(A::Quantity));
        }
    } else if (!fee) {
        // A line without a location cannot be searched for supplies; the cursor then stays where
        // it is.
        const QString location = m_model.cell(row, A::Location);
        if (!location.isEmpty() && LookupSupply(value, location))
            e.moveOn();
    } else if (LookupFeeDoctor(value)) {
        // LookupFeeDoctor has already put 1 in Quantity, so the cursor passes over that column as
        // well.
        moveOnPast(e, false);
    } else {
        Ui::MsgBox(QStringLiteral("Invalid Code."), Ui::Exclamation);
    }
    InitMarkUps();
}

// "0" is accepted as no reader and moves on like a found one. For an unknown code the line's
// reader cells keep what they held.
void AssessmentEntry::commitReader(int, const QString &value)
{
    if (AddReaderFee(value))
        m_editor->moveOn();
    else
        Ui::MsgBox(QStringLiteral("Invalid Code."), Ui::Exclamation);
}

void AssessmentEntry::lineStarted(int)
{
    AddDefaultFilm();
}

// Finds the typed exam and prices the current line with it. False means that the line was not
// filled: no search found the code, the exam is a duplicate, or a RadError was shown.
bool AssessmentEntry::ValidateExams(const QString &typed)
{
    Globals &g = G();
    const QString lineDepartment = m_model.cell(m_editor->row(), A::Department);
    try {
        if (g.gUnifiedSections) {
            StoredProcs::LoadMarkupSettings(g.gSelectedRevenueID);
            // Department settings are loaded only after a successful switch, because they are read
            // for the gRevenueID that the switch leaves behind.
            if (StoredProcs::SwitchDepartment(g.gSelectedRevenueID))
                StoredProcs::LoadDepartmentSettings(g.gRevenueID);
        } else {
            StoredProcs::LoadMarkupSettings(
                g.gSelectedRevenueID.isEmpty() ? g.gRevenueID : g.gSelectedRevenueID);
        }
        if (!g.gCodeSearch)
            throw RadError(QStringLiteral("The code search is not loaded."), QStringLiteral("ValidateExams"));
        clsCodeSearch &search = *g.gCodeSearch;
        search.SearchMode = true;
        for (const AssessmentRates::Search &how :
            AssessmentRates::searchesFor(g.gSectionForm, lineDepartment, g.gRevenueID)) {
            // The other-revenue search needs its department before SearchListing runs.
            if (how.mode == CodeSearchMode::OtherRevenues)
                search.OtherSectionID = how.otherSection;
            if (!search.SearchListing(typed, how.mode))
                continue;
            QString name;
            const ExamRecordRates &record = ExamPricing::recordOf(search, how.mode, &name);
            // The first hit decides. When priceExam refuses a duplicate, the remaining searches
            // are not tried.
            return priceExam(record, name, how);
        }
    } catch (const RadError &e) {
        // A cash basis that is not a number also ends here, thrown by choose through priceExam
        // before any cell of the line is written.
        Ui::MsgBox(e.description(), Ui::OKOnly, QString());
    }
    return false;
}

// Prices the found exam and fills the row. The cells are written only after the rate is settled
// and the duplicate test passed, so a refused exam does not leave a half-filled line.
bool AssessmentEntry::priceExam(
    const ExamRecordRates &record, const QString &name, const AssessmentRates::Search &how)
{
    const Globals &g = G();
    ChargeGridEditor &e = *m_editor;
    const int row = e.row();
    const QString patient = patientKey ? patientKey().trimmed() : QString();

    AssessmentRates::Inputs in;
    in.rates = { record.RateA, record.RateB, record.RateC, record.RateD, record.RateE, record.RateF,
        record.RateG, record.RateH };
    // Without a window to ask, the patient counts as an out-patient and the registration number as
    // blank.
    in.kind = kind ? kind() : PatientKind::OutPatient;
    in.byPatientKind = how.byPatientKind;
    in.evaluWalkIn = g.gEvaluCashBaseWalkIn;
    in.evaluOPD = g.gEvaluCashBaseOPD;
    in.evaluIPD = g.gEvaluCashBaseIPD;
    in.cashBasis = g.gCashBasis;
    in.roomClass = ModFunc::GetRoomClass(patient);
    in.rateGForClassG = g.gRateGForClassG;
    in.classGRate = record.RateG;
    in.erCash = g.gERCash;
    // The ER look-up runs only while ER cash pricing is on; otherwise its answer would change
    // nothing in choose.
    in.erPatient = g.gERCash && StoredProcs::IsERPatient(patient);
    const double rate = AssessmentRates::choose(in);

    const QString code = record.ResultCode;
    if (!code.isEmpty()) {
        // No answer from OpenQuantity leaves the quantity lock as it stands.
        if (const std::optional<bool> open
            = ExamPricing::OpenQuantity(CurrentConnection(), g.gRevenueID, code))
            e.ColumnLocked[A::Quantity] = !*open;
    }
    // A blank classification in the record becomes "A" under FromRecord, while the Empty rule
    // matches neither branch and leaves the cell blank.
    QString classification;
    if (how.classification == ClassificationRule::FromRecord)
        classification = record.Classification.isEmpty() ? QStringLiteral("A") : record.Classification;
    else if (how.classification == ClassificationRule::AlwaysA)
        classification = QStringLiteral("A");

    const QString department = m_model.cell(row, A::Department);
    if (ExamPricing::IsDuplicateExam(e, row, code, department)) {
        Ui::MsgBox(QStringLiteral("Exam already selected."), Ui::Exclamation, QStringLiteral("Assessment"));
        e.leaveCell();
        e.setCurrentText(QString());
        e.enterCell();
        return false;
    }
    // The portable price is one and a half times the rate: 500 gives 750. Both prices are stored
    // on the line, whichever of them becomes Price.
    const double portablePrice = rate + rate / 2;
    m_model.setCell(row, A::Code, code);
    m_model.setCell(row, A::Particular, name);
    m_model.setCell(row, A::RegularPrice, Vb::FormatMoney(rate));
    m_model.setCell(row, A::PortablePrice, Vb::FormatMoney(portablePrice));
    m_model.setCell(row, A::Price, Vb::FormatMoney(conditions.portableBox ? portablePrice : rate));
    m_model.setCell(row, A::Classification, classification);
    m_model.setCell(
        row, A::FixedPrice, record.FixRate == QLatin1String("N") ? QStringLiteral("Y") : QStringLiteral("N"));
    return true;
}

bool AssessmentEntry::LookupSupply(const QString &typed, const QString &location)
{
    Globals &g = G();
    const int row = m_editor->row();
    const QString code = LineLookups::PickSupplyCode(typed, m_model.cell(row, A::Particular), location);
    // SearchDrug fills the Drug record that the lines below read, so it runs last, after the tests
    // for a loaded search and a picked code.
    if (!g.gDrugSearch || code.isEmpty() || !g.gDrugSearch->SearchDrug(code, location)) {
        Ui::MsgBox(QStringLiteral("Supply not found on file."), Ui::Information);
        return false;
    }
    const bool inPatient = kind && kind() == PatientKind::InPatient;
    const auto &invent = g.gDrugSearch->Drug.Invent;
    const double price = g.gZeroSupply ? 0 : (inPatient ? invent.SellingPriceOut : invent.SellingPriceIn);
    m_model.setCell(row, A::Code, code);
    m_model.setCell(row, A::Particular, g.gDrugSearch->Drug.DrugName);
    m_model.setCell(row, A::Location, location);
    m_model.setCell(row, A::Price, Vb::FormatMoney(price));
    // An exam look-up may have locked the quantity, and a supply's quantity is always typed by the
    // user.
    m_editor->ColumnLocked[A::Quantity] = false;
    return true;
}

namespace {
QString doctorText(const char *title, const DoctorRecord &d)
{
    return QLatin1String(title) + d.LastName + QStringLiteral(", ") + d.FirstName;
}
} // namespace

// An unknown doctor returns before any cell is written. For a found one the price is blanked,
// since the doctor's record sets none here, and the quantity is fixed at 1.
bool AssessmentEntry::LookupFeeDoctor(const QString &code)
{
    const DoctorRecord *d = LineLookups::FindDoctor(code);
    if (!d)
        return false;
    const int row = m_editor->row();
    m_model.setCell(row, A::Code, d->ResultCode);
    m_model.setCell(row, A::Particular, doctorText("PROF. FEE: DR. ", *d));
    m_model.setCell(row, A::Price, QString());
    m_model.setCell(row, A::Quantity, QStringLiteral("1"));
    return true;
}

bool AssessmentEntry::AddReaderFee(const QString &code)
{
    const int row = m_editor->row();
    if (code.trimmed() == QLatin1String("0")) {
        // No reader: no reader's fee is charged either.
        m_model.setCell(row, A::ReaderID, QStringLiteral("0"));
        m_model.setCell(row, A::Reader, QString());
        m_model.setCell(row, A::ReaderFee, QString());
        return true;
    }
    const DoctorRecord *d = LineLookups::FindDoctor(code);
    if (!d)
        return false;
    m_model.setCell(row, A::ReaderID, d->ResultCode);
    m_model.setCell(row, A::Reader, doctorText("READERS FEE: DR. ", *d));
    // The fee depends on the exam in the Code cell, so the exam has to be on the line before its
    // reader.
    const double fee = ModFunc::GetReaderFee(m_model.cell(row, A::Code), QStringLiteral("A"), false);
    // Up to 15 significant digits without padding: 250.50 is stored as "250.5", unlike the money
    // format of Price.
    m_model.setCell(row, A::ReaderFee, QString::number(fee, 'g', 15));
    return true;
}

void AssessmentEntry::AddDefaultFilm()
{
    const Globals &g = G();
    ChargeGridEditor &e = *m_editor;
    const int row = e.row();
    // The film belongs to the exam on the line above, so the first row has nothing to take it
    // from, and neither has a row below another department's line.
    if (!m_switches.filmStockCard || row < 2 || m_model.cell(row - 1, A::Department) != g.gRevenueID)
        return;
    const std::optional<ExamSupplies::DefaultFilm> film
        = ExamSupplies::defaultFilm(CurrentConnection(), m_model.cell(row - 1, A::Code), g.gRevenueID);
    if (!film)
        return;
    m_model.setCell(row, A::Department, film->revenueId);
    SetRowDepartment(film->revenueId);
    m_model.setCell(row, A::Code, film->filmCode);
    // The location comes from the row itself, so the department has to be set on the row first.
    LookupSupply(film->filmCode, m_model.cell(row, A::Location));
    m_model.setCell(row, A::Quantity, QStringLiteral("1"));
    // With a quantity of 1 the amount equals the price, so no multiplication is needed.
    m_model.setCell(row, A::Amount, Vb::FormatMoney(m_model.line(row).number(A::Price)));
    e.setCurrent(row, A::Department);
    e.moveNextCell();
    InitMarkUps();
}

// The quantity is brought within its limit before the amount is worked out: 5 typed against a
// limit of 2 is charged as 2. Listeners are notified last, when the mark-ups are in place.
void AssessmentEntry::ComputeRowAmount()
{
    if (m_editor->col() == A::Quantity)
        keepQuantityAllowed(m_editor->row());
    ExamPricing::SetRowAmount(m_model, m_editor->row(), A::Price, A::Quantity, A::Amount);
    InitMarkUps();
    notify();
}

void AssessmentEntry::keepQuantityAllowed(int row)
{
    const ChargeLine line = m_model.line(row);
    const QString department = line.cell(A::Department);
    if (!line.hasCode(A::Code) || IsDoctorFeeDepartment(department))
        return;
    const std::optional<int> allowed
        = ExamPricing::AllowedQuantity(CurrentConnection(), department, line.cell(A::Code));
    // No stored limit means any quantity passes, and a quantity equal to the limit is accepted.
    if (!allowed || line.number(A::Quantity) <= *allowed)
        return;
    Ui::MsgBox(ExamPricing::QuantityAboveAllowedText(line.cell(A::Particular), *allowed), Ui::Exclamation,
        QStringLiteral("Assessment"));
    m_model.setCell(row, A::Quantity, QString::number(*allowed));
}

void AssessmentEntry::InitMarkUps()
{
    ExamPricing::RecomputeMarkups(m_model, markups, conditions, AssessmentMarkupVariant());
}

// Readers' fees stand in their own column and are not part of Amount, so both are summed: amounts
// of 800 and fees of 150 give 950.
double AssessmentEntry::total() const
{
    return SumColumn(m_model.lines(), A::Amount) + SumColumn(m_model.lines(), A::ReaderFee);
}
