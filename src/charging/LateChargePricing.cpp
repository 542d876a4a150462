/*
 * Finds the exam typed on a late-charge line, prices it and writes the result into the grid row.
 * ValidateExams wraps lateChargeLookup, which collects the record's rates, the company settings
 * and the patient's HMO class into RateInputs; chooseRate and optionExtra then calculate from
 * their arguments alone, without touching the grid or database. The search object and section
 * settings are shared through Globals, so the line's department must be the current one before the
 * look-up, as commitCode arranges.
 */
#include "LateChargePricing.h"

#include "ChargeGridEditor.h"
#include "ChargeGridModel.h"
#include "CodeSearchForm.h"
#include "Components.h"
#include "Departments.h"
#include "ExamLookups.h"
#include "ExamPricing.h"
#include "Globals.h"
#include "PatientChecks.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

namespace C = OutPatientColumn;

namespace LateChargePricing {

// Later steps override earlier ones: the letter's rate, then the HMO adjustment, then the site's
// RateF.
double chooseRate(const RateInputs &in)
{
    const QString letter = in.rateClass.trimmed().toUpper();
    double rate = 0;
    // "c" becomes C and picks index 2, RateC. An empty, longer or out-of-range class leaves the
    // rate at 0.
    if (letter.size() == 1 && letter.at(0) >= QLatin1Char('A') && letter.at(0) <= QLatin1Char('H'))
        rate = in.rates[size_t(letter.at(0).unicode() - 'A')];
    // With a rate of 1000 and a mark-up of 20, mode 1 gives 1200. Mode 3 takes RateH whatever the
    // letter was, so it can price a class that has no rate of its own.
    if (in.ownExam && in.hmoClass == QLatin1String("P")) {
        if (in.companyMode == 1)
            rate += rate * in.companyMarkup / 100;
        else if (in.companyMode == 3)
            rate = in.rates[7];
    }
    // Tests whether a value is present, not whether it is above zero: a RateF of 0 still replaces
    // the rate. For CT the mark-up is added without looking at the company mode or HMO class, so
    // 5000 with 10 per cent becomes 5500.
    if (in.siteRateF) {
        rate = *in.siteRateF;
        if (in.ctExam)
            rate += rate * in.companyMarkup / 100;
    }
    return rate;
}

// Returns only the surcharge, not the new price. For a price of 1000, "+" with 200 gives 200, "*"
// with 0.3 gives 300, and any other operator gives half the price, 500.
double optionExtra(double price, const MarkupRate &option)
{
    if (option.op == QLatin1String("+"))
        return option.value;
    if (option.op == QLatin1String("*"))
        return price * option.value;
    return price * 0.5;
}

Company companySettings(const QString &sectionForm, const QString &revenueId)
{
    // The three named sections read their settings under a fixed code; any other section uses the
    // revenue id it was given.
    QString principal = revenueId;
    for (const auto &[form, code] :
        { std::pair { "CTSCAN", "CT" }, std::pair { "XRAY", "XR" }, std::pair { "ULTRA", "US" } })
        if (sectionForm == QLatin1String(form))
            principal = QLatin1String(code);
    const Rows row = CurrentConnection().callProc(
        QStringLiteral("Radiology..Sp_RadioSetup"), { QStringLiteral("1"), principal });
    Company company;
    if (row.isEmpty())
        return company;
    const QString mode = row.text(0, u"company").trimmed();
    const QString markup = row.text(0, u"CompanyMarkup").trimmed();
    // Text that is not numeric, including an empty setting, counts as 0, and mode 0 makes no
    // adjustment in chooseRate.
    company.mode = Vb::IsNumeric(mode) ? int(Vb::Val(mode)) : 0;
    company.markup = Vb::IsNumeric(markup) ? Vb::Val(markup) : 0;
    return company;
}

namespace {

// The site that prices admissions of type 9 by the master lists' RateF.
const QString TypeNineSite = QStringLiteral("BQA");

std::optional<double> typeNineRateF(
    int mode, const QString &admissionNum, const QString &code, const QString &otherSection)
{
    const SqlConnection &c = CurrentConnection();
    const QVariant typeNine
        = c.scalar(QStringLiteral("SELECT AdmissionTypeID FROM PATIENT_DATA.tbPatient2 WHERE IDNum = ? AND "
                                  "AdmissionTypeID = '9'"),
            { admissionNum });
    // No value means the admission is not of type 9 and the rate already chosen stands, unlike the
    // 0 returned below, which replaces it.
    if (typeNine.isNull())
        return std::nullopt;
    QVariant rate;
    switch (mode) {
    case CodeSearchMode::CTExams:
        rate = c.scalar(
            QStringLiteral("SELECT RateF FROM BUILD_FILE.tbCoCTExam WHERE CTExamID = ?"), { code });
        break;
    case CodeSearchMode::XRayExams:
        rate = c.scalar(
            QStringLiteral("SELECT RateF FROM BUILD_FILE.tbCoXRayExam WHERE XRayExamID = ?"), { code });
        break;
    case CodeSearchMode::UltrasoundExams:
        rate = c.scalar(
            QStringLiteral("SELECT RateF FROM BUILD_FILE.tbCoUltraExam WHERE UltraExamID = ?"), { code });
        break;
    default:
        // Other revenues are matched on their section as well as their code, so the line's
        // department has to be passed in.
        rate = c.scalar(
            QStringLiteral("SELECT RateF FROM BUILD_FILE.tbCoOtherRevenue WHERE OtherRevenueID = ? "
                           "AND OtherSectionID = ?"),
            { code, otherSection });
        break;
    }
    // An exam missing from its price list has no RateF: it is priced at 0 and refused as such.
    return rate.isNull() ? 0.0 : rate.toDouble();
}

bool refusedAsDuplicate(ChargeGridEditor &editor, int row, const QString &typed, const QString &department)
{
    if (!ExamPricing::IsDuplicateExam(editor, row, typed, department))
        return false;
    Ui::MsgBox(QStringLiteral("Exam already selected."), Ui::Exclamation, QStringLiteral("Assessment"));
    // The code is cleared between leaving and entering the cell, so the user returns to an empty
    // cell, ready for another code.
    editor.leaveCell();
    editor.model().setCell(row, editor.rules().code, QString());
    editor.enterCell();
    return true;
}

bool lateChargeLookup(ChargeGridEditor &editor, const QString &typed, const LineContext &context)
{
    Globals &g = G();
    ChargeGridModel &model = editor.model();
    const GridRules &r = editor.rules();
    const int row = editor.row();
    const QString lineDepartment = model.cell(row, r.department);
    const bool served = g.gSectionForm == QLatin1String("CTSCAN") || g.gSectionForm == QLatin1String("XRAY")
        || g.gSectionForm == QLatin1String("ULTRA");
    // Sections other than these three get false without a message, as does a program without a
    // code search.
    if (!served || !g.gCodeSearch)
        return false;
    clsCodeSearch &search = *g.gCodeSearch;
    search.SearchMode = true;
    const Company company = companySettings(g.gSectionForm, g.gRevenueID);
    const std::optional<ExamPricing::Search> how
        = ExamPricing::searchFor(g.gSectionForm, lineDepartment, g.gRevenueID);
    if (!how)
        return false;
    const bool own = how->mode != CodeSearchMode::OtherRevenues;
    // Has to be set before SearchListing runs, since the section is not among that call's
    // arguments.
    if (!own)
        search.OtherSectionID = lineDepartment;
    if (!search.SearchListing(typed, how->mode))
        return false;
    QString name;
    const ExamRecordRates &record = ExamPricing::recordOf(search, how->mode, &name);
    const QString code = record.ResultCode;

    RateInputs in;
    in.rates = { record.RateA, record.RateB, record.RateC, record.RateD, record.RateE, record.RateF,
        record.RateG, record.RateH };
    in.rateClass = context.rateClass;
    in.ownExam = own;
    if (own)
        in.hmoClass = StoredProcs::CheckIfHMO(context.admissionNum.trimmed());
    in.companyMode = company.mode;
    in.companyMarkup = company.markup;
    in.ctExam = how->mode == CodeSearchMode::CTExams;
    // At any other site siteRateF stays empty, and chooseRate skips its last step.
    if (g.gSiteCode == TypeNineSite)
        in.siteRateF = typeNineRateF(how->mode, context.admissionNum, code, lineDepartment);
    const double price = chooseRate(in);
    const double extra = optionExtra(price, context.option);

    // The repeat is judged on the code as typed, before anything of the line is written.
    if (refusedAsDuplicate(editor, row, model.cell(row, r.code), lineDepartment))
        return false;
    // With a price of 1000 and an extra of 500, a holiday makes the portable price 1500 while the
    // regular one stays 1000. The Price cell takes 1500 only if the portable box is ticked too.
    const double portablePrice = context.holiday ? price + extra : price;
    model.setCell(row, r.code, code);
    model.setCell(row, r.exam, name);
    StoredProcs::WarnCurrentCharges(context.admissionNum, g.gRevenueID, code, name);
    model.setCell(row, C::RegularPrice, Vb::FormatMoney(price));
    model.setCell(row, C::PortableMarkUp, Vb::FormatMoney(portablePrice));
    model.setCell(row, r.price, Vb::FormatMoney(context.portable ? portablePrice : price));
    model.setCell(row, C::CanEdit, QStringLiteral("N"));
    // An own exam without a classification becomes "A", for which lateChargeFocused accepts the
    // quantity by itself. Other revenues are left blank and wait for Enter.
    model.setCell(row, r.classification,
        own ? (record.Classification.isEmpty() ? QStringLiteral("A") : record.Classification) : QString());
    const bool fixRate = ModFunc::GetExamFixRate(code, QString());
    editor.ColumnLocked[r.amount] = fixRate;
    model.setCell(row, C::FixedRate, fixRate ? QStringLiteral("True") : QStringLiteral("False"));
    // lateChargeMoved reads this "Y" to open Price, Quantity and Amount when the cursor moves on
    // the line.
    if (fixRate)
        model.setCell(row, C::CanEdit, QStringLiteral("Y"));
    // Reads the price back from the cell, so the amount as formatted is what counts. The false
    // result stops commitCode before it sets the quantity and recalculates the mark-ups.
    if (model.line(row).number(r.price) == 0) {
        Ui::MsgBox(QStringLiteral("Cannot process Zero Amount.") + name
                + QStringLiteral(". Contact IT department for details."),
            Ui::OKOnly);
        return false;
    }
    return true;
}

} // namespace

// A RadError ends as a message and false, so the caller treats it like a code that was not
// accepted; other exception types pass through.
bool ValidateExams(ChargeGridEditor &editor, const QString &code, const LineContext &context)
{
    try {
        return lateChargeLookup(editor, code, context);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly, QString());
        return false;
    }
}

} // namespace LateChargePricing
