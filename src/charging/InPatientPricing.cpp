/*
 * Prices the exam typed on an in-patient line and writes the result into the grid row.
 * ValidateExams loads the department's settings, searches the code, gathers the patient's
 * circumstances and lets chooseRate, which touches no database or grid, pick the rate. It works on
 * the editor's current row and the shared globals, and it may switch the current department on the
 * way. The caller has to test `priced`, since each refusal returns early with it unset.
 */
#include "InPatientPricing.h"

#include "ChargeGridEditor.h"
#include "ChargeGridModel.h"
#include "CodeSearchForm.h"
#include "Components.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "ExamLookups.h"
#include "ExamPricing.h"
#include "FeeLookups.h"
#include "Globals.h"
#include "PatientChecks.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

namespace C = OutPatientColumn;

namespace InPatientPricing {

// Later rules override earlier ones: room rate, company mode 1 or 3, charity, emergency, then
// company mode 4. In class "C" with RateC 800, mode 1 and a mark-up of 10, an HMO member pays 880
// on an own listing; if emergency rates also apply, RateB replaces that.
Rate chooseRate(const RateInputs &in)
{
    const QString letter = in.roomClass.trimmed().toUpper();
    double room = 0;
    // Any class other than a single letter A to G leaves the room rate at 0, and ValidateExams
    // refuses the line unless a later rule supplies a rate.
    if (letter.size() == 1 && letter.at(0) >= QLatin1Char('A') && letter.at(0) <= QLatin1Char('G'))
        room = in.rates[size_t(letter.at(0).unicode() - 'A')];
    const bool hmoMember = in.hmoClass == QLatin1String("P");
    const double mode = Vb::Val(in.companyMode);
    Rate r { room, false };
    if (in.ownListing && hmoMember) {
        if (mode == 1 && in.companyMarkupListing)
            r.rate = room + room * in.companyMarkup / 100;
        else if (mode == 3)
            r.rate = in.rates[7];
    }
    if (in.charityRates && in.charityPatient)
        r.rate = in.rates[5];
    if (in.erRates && in.erPatient)
        r.rate = in.rates[1];
    // Comes last so that the HMO table wins over the charity and emergency rates. The flag is
    // passed on to the reader's fee look-up.
    if (mode == 4 && hmoMember) {
        r.rate = in.hmoTableRate;
        r.hmo = true;
    }
    return r;
}

namespace {

bool duplicate(ChargeGridEditor &editor, int row, const QString &code)
{
    const ChargeGridModel &model = editor.model();
    if (!ExamPricing::IsDuplicateExam(editor, row, code, model.cell(row, C::Department)))
        return false;
    Ui::MsgBox(QStringLiteral("Exam already selected."), Ui::Exclamation, QStringLiteral("Assessment"));
    // The cell is left before the row is blanked and entered again afterwards, so editing resumes
    // on the emptied row. Department and quantity are kept, and another code can be typed at once.
    editor.leaveCell();
    // The refused exam leaves nothing behind: no name, price or amount stays in the total.
    for (int column : { C::Code, C::Exam, C::Price, C::Amount, C::Classification, C::CanEdit, C::RegularPrice,
             C::FixedRate, C::ReaderFee, C::PFFee })
        editor.model().setCell(row, column, QString());
    editor.enterCell();
    return true;
}

} // namespace

Outcome ValidateExams(ChargeGridEditor &editor, const QString &criteria, const LineContext &context)
{
    Globals &g = G();
    ChargeGridModel &model = editor.model();
    const int row = editor.row();
    const SqlConnection &c = CurrentConnection();
    Outcome out;

    if (!g.gCodeSearch)
        throw RadError(QStringLiteral("The code search is not loaded."), QStringLiteral("ValidateExams"));
    clsCodeSearch &search = *g.gCodeSearch;
    search.SearchMode = true;

    // The line's department becomes the current one where one client serves every section.
    g.gSelectedRevenueID = model.cell(row, C::Department);
    QString settingsRevenueId = g.gRevenueID;
    if (g.gSelectedRevenueID != g.gRevenueID && g.gUnifiedSections) {
        settingsRevenueId = g.gSelectedRevenueID;
        StoredProcs::LoadMarkupSettings(settingsRevenueId);
        if (StoredProcs::SwitchDepartment(g.gSelectedRevenueID))
            StoredProcs::LoadDepartmentSettings(g.gRevenueID);
    } else {
        StoredProcs::LoadMarkupSettings(settingsRevenueId);
    }
    const Rows settings
        = c.callProc(QStringLiteral("Radiology..Sp_RadioSetup"), { QStringLiteral("1"), settingsRevenueId });

    // The typed code is checked before the search; the check is repeated at the end because the
    // search may return a different code from the one typed.
    const QString typedCode = context.editorText.isEmpty() ? model.cell(row, C::Code) : context.editorText;
    if (duplicate(editor, row, typedCode))
        return out;

    // Without a settings row mode 3 applies, which gives HMO members RateH on the section's own
    // exams.
    QString companyMode = QStringLiteral("3"), companyMarkup = QStringLiteral("0");
    if (!settings.isEmpty()) {
        companyMode = settings.text(0, u"company");
        companyMarkup = settings.text(0, u"CompanyMarkup");
    }
    // Val would turn unreadable text into 0, and the exam would then be charged at the plain room
    // rate without notice.
    if (!Vb::IsNumeric(companyMode) || !Vb::IsNumeric(companyMarkup)) {
        Ui::MsgBox(QStringLiteral("Type mismatch"), Ui::OKOnly);
        return out;
    }

    const QString admission = context.admissionNum.trimmed();
    out.roomClass = ModFunc::GetRoomClass(context.admissionNum).toUpper();
    if (out.roomClass.isEmpty()) {
        Ui::MsgBox(QStringLiteral("Unidentified Room Classification. Room:") + context.roomNo
                + QStringLiteral("\nPlease Contact IT Department."),
            Ui::Critical);
        return out;
    }

    // The list is chosen by the line's own department: a department of the section searches the
    // section's exams, any other the other revenues of that department.
    const QString lineDepartment = model.cell(row, C::Department);
    const std::optional<ExamPricing::Search> how
        = ExamPricing::searchFor(g.gSectionForm, lineDepartment, g.gRevenueID);
    // With no search rule, or an Empty one, the line counts as another department's revenue:
    // company modes 1 and 3 do not apply and the classification stays empty.
    const bool own = how && how->classification != ExamPricing::ClassificationRule::Empty;
    const int mode = own ? how->mode : CodeSearchMode::OtherRevenues;
    if (mode == CodeSearchMode::OtherRevenues)
        search.OtherSectionID = lineDepartment;
    // Ends before anything has been written to the row, so a search without a result leaves the
    // line as it was.
    if (!search.SearchListing(criteria, mode))
        return out;
    QString name;
    const ExamRecordRates &record = ExamPricing::recordOf(search, mode, &name);
    const QString code = record.ResultCode;

    out.openQuantity = true;
    if (!code.isEmpty()) {
        if (const std::optional<bool> open = ExamPricing::OpenQuantity(c, g.gRevenueID, code)) {
            out.openQuantity = *open;
            editor.ColumnLocked[C::Quantity] = !*open;
        }
    }

    RateInputs in;
    // The order matters: chooseRate finds the room's rate by letter and takes index 1 (RateB), 5
    // (RateF) and 7 (RateH) directly.
    in.rates = { record.RateA, record.RateB, record.RateC, record.RateD, record.RateE, record.RateF,
        record.RateG, record.RateH };
    in.roomClass = out.roomClass;
    in.ownListing = own;
    in.companyMarkupListing = mode != CodeSearchMode::CTExams;
    in.companyMode = companyMode;
    in.companyMarkup = Vb::Val(companyMarkup);
    const double modeNumber = Vb::Val(companyMode);
    // Only these modes make chooseRate look at the HMO class, so the look-up is spared for others.
    // The charity, emergency and HMO table look-ups below are likewise made only when their rule
    // is in force.
    if (modeNumber == 1 || modeNumber == 3 || modeNumber == 4)
        in.hmoClass = StoredProcs::CheckIfHMO(admission);
    in.charityRates = g.gParvisaIn;
    if (in.charityRates)
        in.charityPatient = StoredProcs::IsCharityPatient(admission);
    in.erRates = g.gERIn;
    if (in.erRates)
        in.erPatient = StoredProcs::IsERPatient(admission);
    if (modeNumber == 4 && in.hmoClass == QLatin1String("P"))
        in.hmoTableRate = ModFunc::GetHMORate(code, out.roomClass);
    const Rate rate = chooseRate(in);

    QString classification;
    if (own)
        classification = how->classification == ExamPricing::ClassificationRule::AlwaysA
                || record.Classification.isEmpty()
            ? QStringLiteral("A")
            : record.Classification;

    model.setCell(
        row, C::ReaderFee, Vb::FormatMoney(ModFunc::GetReaderFee(code, out.roomClass, rate.hmo, false)));
    model.setCell(row, C::PFFee, Vb::FormatMoney(ModFunc::GetProfFee(code, out.roomClass)));
    model.setCell(row, C::Code, code);
    model.setCell(row, C::Exam, name);
    StoredProcs::WarnCurrentCharges(context.admissionNum, g.gRevenueID, code, name);
    model.setCell(row, C::RegularPrice, Vb::FormatMoney(rate.rate));
    model.setCell(row, C::Price, Vb::FormatMoney(rate.rate));
    // By the grid's headings these are the portable price, the mark-ups, ER patient and holiday;
    // they are reset so that no surcharge of an earlier exam stays on the line.
    for (int column : { 11, 22, 23, 24, 25, 26, 27 })
        model.setCell(row, column, QStringLiteral("0.00"));
    if (model.line(row).number(C::Price) == 0) {
        Ui::MsgBox(QStringLiteral("Cannot process Zero Amount.") + name
                + QStringLiteral(". Please Contact IT department for details."),
            Ui::OKOnly);
        return out;
    }
    // Despite the heading "Can Edit?", "Y" marks a fixed-rate exam, and the grid's movement hook
    // locks the amount on it.
    model.setCell(row, C::CanEdit, QStringLiteral("N"));
    model.setCell(row, C::Classification, classification);
    const bool fixRate = ModFunc::GetExamFixRate(code, QString());
    editor.ColumnLocked[C::Price] = fixRate;
    // Replaces the lock taken from OpenQuantity above. That answer still reaches commitCode
    // through `openQuantity`, which sets the lock again before moving on.
    editor.ColumnLocked[C::Quantity] = fixRate;
    model.setCell(row, C::FixedRate, fixRate ? QStringLiteral("True") : QStringLiteral("False"));
    if (fixRate)
        model.setCell(row, C::CanEdit, QStringLiteral("Y"));
    // An empty or zero quantity counts as one, so a price of 450 gives an amount of 450 rather
    // than 0.
    const double quantity = model.line(row).number(C::Quantity);
    model.setCell(
        row, C::Amount, Vb::FormatMoney(model.line(row).number(C::Price) * (quantity == 0 ? 1 : quantity)));
    editor.ColumnLocked[C::Amount] = true;
    // By now the row is filled in, so a duplicate found here relies on duplicate() to blank the
    // code, price, amount and fees again.
    if (duplicate(editor, row, code))
        return out;
    out.priced = true;
    return out;
}

} // namespace InPatientPricing
