/*
 * Finds the exam typed on a charge line, chooses the rate the patient pays and writes the result
 * into the grid. ValidateExams is the main path: searchFor picks the list to search, recordOf
 * fetches the record that was filled, chooseRate settles the price, and IsDuplicateExam can still
 * undo the written line. The section, department and rate switches come from the shared Globals,
 * so the results depend on which department is current at the time of the call. The remaining
 * functions re-price lines already in the grid or answer how much of an exam may be charged.
 */
#include "ExamPricing.h"

#include "ChargeGridEditor.h"
#include "ChargeGridModel.h"
#include "ChargeLine.h"
#include "CodeSearchForm.h"
#include "Components.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "ExamLookups.h"
#include "FeeLookups.h"
#include "Globals.h"
#include "MarkupEngine.h"
#include "PatientChecks.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"
#include "clsRadioRevenueCode.h"

namespace C = OutPatientColumn;

namespace ExamPricing {

// The four forms in the table have an exam list of their own. CTSCAN with a CT line searches the
// CT exams, while CTSCAN with an XR line falls back to the other revenues with an empty
// classification. A form outside the table prices only lines of its own department, always as "A".
std::optional<Search> searchFor(const QString &form, const QString &lineDepartment, const QString &revenueId)
{
    struct Own
    {
        const char *form;
        const char *department;
        int mode;
        ClassificationRule rule;
    };
    static const Own owns[] = {
        { "CTSCAN", "CT", CodeSearchMode::CTExams, ClassificationRule::FromRecord },
        { "XRAY", "XR", CodeSearchMode::XRayExams, ClassificationRule::FromRecord },
        { "ULTRA", "US", CodeSearchMode::UltrasoundExams, ClassificationRule::FromRecord },
        { "NUCLEAR", "NU", CodeSearchMode::NuclearExams, ClassificationRule::AlwaysA },
    };
    for (const Own &own : owns) {
        if (form != QLatin1String(own.form))
            continue;
        if (lineDepartment == QLatin1String(own.department))
            return Search { own.mode, own.rule, false };
        // otherSection stays false although the mode is OtherRevenues, so the H rate is not
        // considered for these lines.
        return Search { CodeSearchMode::OtherRevenues, ClassificationRule::Empty, false };
    }
    if (lineDepartment == revenueId)
        return Search { CodeSearchMode::OtherRevenues, ClassificationRule::AlwaysA, true };
    return std::nullopt;
}

// Each step overwrites the one before. With A 500, H 450, a special rate of 400 and B 600, an HMO
// member in another section pays 400, and 600 if also an ER patient with both switches on. A
// special rate of 0 means none and is skipped, but a B rate of 0 does replace the price.
double chooseRate(const RateInputs &in)
{
    double rate = in.rateA;
    if (in.otherSection && in.hmoClass == QLatin1String("P"))
        rate = in.rateH;
    if (in.companyRates && in.specialRate != 0)
        rate = in.specialRate;
    if (in.erRates && in.erPatient)
        rate = in.rateB;
    return rate;
}

// A NULL in the column reads as '0', so an empty result means only that the item has no row in
// this department.
std::optional<bool> OpenQuantity(const SqlConnection &c, const QString &revenueId, const QString &itemId)
{
    const Rows row
        = c.query(QStringLiteral("SELECT COALESCE(OpenQuantity, '0') AS OpenQuantity "
                                 "FROM RADIOLOGY.tbBillExamListing WHERE ItemID = ? AND RevenueID = ?"),
            { itemId, revenueId });
    if (row.isEmpty())
        return std::nullopt;
    return Vb::toBool(row.text(0, u"OpenQuantity"), false);
}

std::optional<int> AllowedQuantity(const SqlConnection &c, const QString &revenueId, const QString &itemId)
{
    const Rows sub = c.callProc(
        QStringLiteral("Radiology..spRadio_SearchExamSub"), { G().gSectionForm, revenueId, itemId });
    if (sub.isEmpty())
        return std::nullopt;
    // A closed quantity gives 1 whatever the maximum says: closed with a maximum of 5 gives 1,
    // open with 5 gives 5, open with 0 gives no limit.
    if (sub.text(0, u"OpenQuantity").trimmed() != QLatin1String("1"))
        return 1;
    const int most = int(Vb::Val(sub.text(0, u"MaxQuantity")));
    return most > 0 ? std::optional<int>(most) : std::nullopt;
}

QString QuantityAboveAllowedText(const QString &exam, int allowed)
{
    return QStringLiteral("The quantity of %1 cannot be more than %2: its exam master allows no more.")
        .arg(exam.trimmed())
        .arg(allowed);
}

// The line's own row must be skipped, because ValidateExams has already written the code there
// when it asks. Lines count from 1, and the same code under another department is no duplicate.
bool IsDuplicateExam(const ChargeGridEditor &editor, int row, const QString &code, const QString &department)
{
    const ChargeGridModel &model = const_cast<ChargeGridEditor &>(editor).model();
    const GridRules &r = editor.rules();
    for (int line = 1; line <= model.lineCount(); ++line) {
        if (line != row && model.cell(line, r.department) == department && model.cell(line, r.code) == code)
            return true;
    }
    return false;
}

int InitSpecializedRates(ChargeGridModel &model, const QString &idNum)
{
    if (!G().gCompanyRates)
        return 0;
    // The patient's special HMO is the same for every line: it is looked up once.
    const QString hmo = StoredProcs::IsSpecialHMO(idNum);
    if (hmo.isEmpty())
        return 0;
    int repriced = 0;
    for (int row = 1; row <= model.lineCount(); ++row) {
        const QString code = model.cell(row, C::Code);
        if (code.trimmed().isEmpty())
            continue;
        const double rate = StoredProcs::GetSpecialHMORate(code, hmo);
        if (rate == 0)
            continue;
        model.setCell(row, C::Price, Vb::FormatMoney(rate));
        // Read after the price is set, so the amount uses the new price: a rate of 350 with
        // quantity 2 gives 700.
        const ChargeLine &line = model.line(row);
        model.setCell(row, C::Amount, Vb::FormatMoney(line.number(C::Price) * line.number(C::Quantity)));
        ++repriced;
    }
    return repriced;
}

// The reference points into the search object, so it is good only while that object lives, and
// another search may change what it shows. `name` must not be null, and any mode not listed gets
// the other-revenue record.
const ExamRecordRates &recordOf(const clsCodeSearch &s, int mode, QString *name)
{
    switch (mode) {
    case CodeSearchMode::CTExams:
        *name = s.CTExamRecord.CTExam;
        return s.CTExamRecord;
    case CodeSearchMode::XRayExams:
        *name = s.XRayExamRecord.XRAYExam;
        return s.XRayExamRecord;
    case CodeSearchMode::UltrasoundExams:
        *name = s.UltraSoundRecord.ULTRAExam;
        return s.UltraSoundRecord;
    case CodeSearchMode::NuclearExams:
        *name = s.NuclearExamRecord.NuclearExam;
        return s.NuclearExamRecord;
    default:
        *name = s.OtherRevenueRecord.otherrevenue;
        return s.OtherRevenueRecord;
    }
}

// NotFound and ZeroPrice return before any cell is written, so the line keeps its former contents;
// Duplicate comes after the writing and blanks the line. The code search must be loaded
// beforehand, otherwise RadError is thrown.
Outcome ValidateExams(ChargeGridEditor &editor, const QString &typed, const LineContext &context)
{
    Globals &g = G();
    ChargeGridModel &model = editor.model();
    const GridRules &r = editor.rules();
    const int row = editor.row();
    const QString lineDepartment = model.cell(row, r.department);

    // The line's department becomes the current one where one client serves every section.
    if (g.gUnifiedSections) {
        StoredProcs::LoadMarkupSettings(g.gSelectedRevenueID);
        // The switch has to come before searchFor and the price-list query, which both read the
        // current department from the globals.
        if (StoredProcs::SwitchDepartment(g.gSelectedRevenueID))
            StoredProcs::LoadDepartmentSettings(g.gRevenueID);
    } else {
        StoredProcs::LoadMarkupSettings(g.gRevenueID);
    }

    if (!g.gCodeSearch)
        throw RadError(QStringLiteral("The code search is not loaded."), QStringLiteral("ValidateExams"));
    clsCodeSearch &search = *g.gCodeSearch;
    search.SearchMode = true;
    const std::optional<Search> how = searchFor(g.gSectionForm, lineDepartment, g.gRevenueID);
    if (!how)
        return Outcome::NotFound;
    // The other-revenues list serves many departments, so the line's own is set before
    // SearchListing runs.
    if (how->mode == CodeSearchMode::OtherRevenues)
        search.OtherSectionID = lineDepartment;
    if (!search.SearchListing(typed, how->mode))
        return Outcome::NotFound;

    QString name;
    const ExamRecordRates &record = recordOf(search, how->mode, &name);
    const QString code = record.ResultCode;
    const QString patient = context.patientKey.trimmed();
    const SqlConnection &c = CurrentConnection();

    RateInputs in;
    in.rateA = record.RateA;
    // The B rate of the record that found the exam, whatever its list.
    in.rateB = record.RateB;
    in.rateH = record.RateH;
    in.otherSection = how->otherSection;
    // Looked up only here because chooseRate reads the HMO class for no other lines.
    if (how->otherSection)
        in.hmoClass = StoredProcs::CheckIfHMO(patient);

    if (!code.isEmpty()) {
        // An exam without a price-list row leaves the quantity lock as it was.
        if (const std::optional<bool> open = OpenQuantity(c, g.gRevenueID, code))
            editor.ColumnLocked[r.quantity] = !*open;
    }
    in.companyRates = g.gCompanyRates;
    if (g.gCompanyRates) {
        const QString hmo = StoredProcs::IsSpecialHMO(patient);
        if (!hmo.isEmpty())
            in.specialRate = StoredProcs::GetSpecialHMORate(code, hmo);
    }
    in.erRates = g.gEROut;
    if (g.gEROut)
        in.erPatient = StoredProcs::IsERPatient(patient);
    const double rate = chooseRate(in);

    const double readerFee = ModFunc::GetReaderFee(code, QStringLiteral("A"), false);
    const double profFee = ModFunc::GetProfFee(code, QStringLiteral("A"));
    // A price of 0 is accepted only for a free item, whose price is then marked editable; any
    // other zero stops the line here.
    bool editable = rate == 0;
    if (editable && !StoredProcs::IsFreeItem(lineDepartment, code)) {
        Ui::MsgBox(QStringLiteral("Cannot process Zero Amount. Contact IT department for details."),
            Ui::Critical, Ui::appTitle());
        return Outcome::ZeroPrice;
    }
    // Set after the zero check, so ULTRA lines are editable yet still refused at a zero price that
    // is not free.
    if (g.gSectionForm == QLatin1String("ULTRA"))
        editable = true;

    QString classification;
    switch (how->classification) {
    case ClassificationRule::FromRecord:
        classification = record.Classification.isEmpty() ? QStringLiteral("A") : record.Classification;
        break;
    case ClassificationRule::AlwaysA:
        classification = QStringLiteral("A");
        break;
    case ClassificationRule::Empty:
        break;
    }

    model.setCell(row, C::Code, code);
    model.setCell(row, C::Exam, name);
    StoredProcs::WarnCurrentCharges(context.patientKey, g.gRevenueID, code, name);
    model.setCell(row, C::RegularPrice, Vb::FormatMoney(rate));
    // A portable line keeps its own price: with a rate of 500 and a price of 800, RegularPrice
    // becomes 500 and the amount is worked out from 800.
    if (!context.portable)
        model.setCell(row, C::Price, Vb::FormatMoney(rate));
    model.setCell(row, C::CanEdit, editable ? QStringLiteral("Y") : QStringLiteral("N"));
    model.setCell(row, C::Classification, classification);
    model.setCell(row, C::ReaderFee, Vb::FormatMoney(readerFee));
    model.setCell(row, C::PFFee, Vb::FormatMoney(profFee));
    const bool fixRate = ModFunc::GetExamFixRate(code, QString());
    editor.ColumnLocked[r.price] = fixRate;
    model.setCell(row, C::FixedRate, fixRate ? QStringLiteral("True") : QStringLiteral("False"));
    if (fixRate)
        model.setCell(row, C::CanEdit, QStringLiteral("Y"));
    if (model.cell(row, C::Quantity).isEmpty())
        model.setCell(row, C::Quantity, QStringLiteral("1"));
    const double quantity = model.line(row).number(C::Quantity);
    // A quantity of 0 counts as 1 in the amount only, and the cell keeps its 0: price 500 gives
    // 500, and with quantity 3 gives 1500.
    model.setCell(
        row, C::Amount, Vb::FormatMoney(model.line(row).number(C::Price) * (quantity == 0 ? 1 : quantity)));

    if (IsDuplicateExam(editor, row, code, lineDepartment)) {
        Ui::MsgBox(QStringLiteral("Exam already selected."), Ui::Exclamation, QStringLiteral("Assessment"));
        // Quantity is not among the cells cleared below, so the refused line keeps it, including a
        // 1 filled in above.
        editor.leaveCell();
        // The refused exam leaves nothing behind: no name, price or amount stays in the totals.
        for (int column : { C::Code, C::Exam, C::Price, C::Amount, C::Classification, C::CanEdit,
                 C::RegularPrice, C::FixedRate, C::ReaderFee, C::PFFee })
            model.setCell(row, column, QString());
        editor.enterCell();
        return Outcome::Duplicate;
    }
    return Outcome::Priced;
}

// `price`, `quantity` and `amount` are column numbers, not values. A row outside the grid is
// ignored, and a quantity of 0 gives an amount of 0, unlike in ValidateExams.
void SetRowAmount(ChargeGridModel &model, int row, int price, int quantity, int amount)
{
    if (row < 1 || row > model.lineCount())
        return;
    const ChargeLine &l = model.line(row);
    model.setCell(row, amount, Vb::FormatMoney(l.number(price) * l.number(quantity)));
}

void RecomputeMarkups(ChargeGridModel &model, const MarkupSettings &settings,
    const MarkupConditions &conditions, const MarkupVariant &variant)
{
    const int unknown = Markup::recompute(model.linesForUpdate(), settings, conditions, variant);
    // The lines were changed directly rather than through setCell, so the model is told here,
    // before a message box can hold things up.
    model.linesChanged();
    for (int i = 0; i < unknown; ++i)
        Ui::MsgBox(Markup::UnrecognisedOperatorText());
}

} // namespace ExamPricing
