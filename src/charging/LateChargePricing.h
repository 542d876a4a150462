#pragma once

#include "MarkupEngine.h"

#include <QString>
#include <array>
#include <optional>

class ChargeGridEditor;

// The exam of a late-charge line and its price: the exam is searched in the X-ray, CT or
// ultrasound list (or the section's other revenues) through the shared exam pricing, and priced
// by the window's rate class, the section's company mode and the site's rule for admissions of
// type 9; the department's mark-up option raises the portable price on a holiday.
namespace LateChargePricing {

struct RateInputs
{
    std::array<double, 8> rates {}; // RateA to RateH of the record that found the exam
    QString rateClass; // the window's rate class letter, any case
    bool ownExam = true; // the section's own exam list (not its other revenues)
    QString hmoClass; // "P": an HMO member
    int companyMode = 0; // 1: the company mark-up, 3: rate H (for HMO members)
    double companyMarkup = 0; // per cent
    // The site's price-list RateF for an admission of type 9; nothing elsewhere.
    std::optional<double> siteRateF;
    bool ctExam = false; // the site's RateF of a CT exam carries the company mark-up
};

// The rate chain: the rate of the class letter (0 outside A to H); for an HMO member's own exam
// the company mark-up under mode 1 or rate H under mode 3; the site's RateF over all of it.
double chooseRate(const RateInputs &in);

// What the department's mark-up option adds to the portable price: the value ("+"), the price
// times the value ("*"), half the price under any other operator.
double optionExtra(double price, const MarkupRate &option);

// The section's company mode and mark-up from its principal department's settings: mode 3 and
// mark-up 0 without settings; an empty or unreadable value counts as 0 (no company rule).
struct Company
{
    int mode = 3;
    double markup = 0;
};
Company companySettings(const QString &sectionForm, const QString &revenueId);

// What the window hands over for one line.
struct LineContext
{
    QString admissionNum; // txtAdmNo
    QString rateClass;
    bool holiday = false; // Holiday/Sunday is ticked
    bool portable = false; // Portable is ticked
    MarkupRate option; // the department's mark-up option
};

// The exam look-up of the current line (its department the current one): refuses a code typed
// on another line ("Exam already selected.", the code emptied), finds the exam, prices it and
// writes the line; "Cannot process Zero Amount..." for a price of 0. True when the line holds a
// priced exam.
bool ValidateExams(ChargeGridEditor &editor, const QString &code, const LineContext &context);

} // namespace LateChargePricing
