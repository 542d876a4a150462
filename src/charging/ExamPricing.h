#pragma once

#include <QString>
#include <optional>

class ChargeGridEditor;
class clsCodeSearch;
struct ExamRecordRates;
class ChargeGridModel;
class SqlConnection;
class clsCodeSearch;
struct DoctorRecord;
struct ExamRecordRates;
struct MarkupConditions;
struct MarkupSettings;
struct MarkupVariant;

// The exam of a charge line and its rate: which master list the code is searched in, which of
// the exam's rates the patient is charged, and the writing of the priced line.
namespace ExamPricing {

enum class ClassificationRule { FromRecord, Empty, AlwaysA };

struct Search
{
    int mode = 0; // of the code-search component
    ClassificationRule classification = ClassificationRule::FromRecord;
    bool otherSection = false; // a section without an exam list of its own
};

// The search of a line's department in the current section (its Form word), or nothing when
// the section does not price that department's exams.
std::optional<Search> searchFor(
    const QString &sectionForm, const QString &lineDepartment, const QString &revenueId);

// What decides an out-patient's rate.
struct RateInputs
{
    double rateA = 0, rateB = 0, rateH = 0; // of the record that found the exam
    bool otherSection = false;
    QString hmoClass; // "P": an HMO member
    bool companyRates = false; // the department applies special HMO rates
    double specialRate = 0; // the patient's special HMO rate of the exam, 0 for none
    bool erRates = false; // ER patients are charged the B rate
    bool erPatient = false;
};

// The rate chain, later steps winning: A; H for an HMO member in a section without its own exam
// list; a special HMO rate that is not 0; B for an ER patient.
double chooseRate(const RateInputs &in);

// What the window hands over for one line.
struct LineContext
{
    QString patientKey; // the registration number box
    bool portable = false; // the Portable box is ticked: the price stays as it is
};

enum class Outcome { Priced, NotFound, ZeroPrice, Duplicate };

// The exam look-up of the current line of `editor` (its department the current one): finds the
// typed code, prices it and writes the line, locking Price for a fixed-rate exam and Quantity
// when the price list does not let it be typed. Messages go through the message box.
Outcome ValidateExams(ChargeGridEditor &editor, const QString &code, const LineContext &context);

// Re-prices lines handed over from a ward or scheduled request by the patient's special HMO
// rates, when the department applies them: a line whose exam has a rate other than 0 gets it as
// its price and price × quantity as its amount; other lines stay. No mark-up is applied here.
// Returns the number of lines re-priced.
int InitSpecializedRates(ChargeGridModel &model, const QString &idNum);

// Whether another line (not `row`) already holds the code under the department.
bool IsDuplicateExam(const ChargeGridEditor &editor, int row, const QString &code, const QString &department);

// The price list's answer whether the quantity of the exam may be typed; nothing when the exam
// is not listed in the department.
std::optional<bool> OpenQuantity(const SqlConnection &c, const QString &revenueId, const QString &itemId);

// The most of an exam that one line may charge, as its exam master allows: 1 unless the master
// opens the quantity, then its maximum; nothing for an item the department's price list does not
// hold, or an open quantity without a maximum.
std::optional<int> AllowedQuantity(const SqlConnection &c, const QString &revenueId, const QString &itemId);
// What the clerk is told of a quantity above it.
QString QuantityAboveAllowedText(const QString &exam, int allowed);

// The record the code search of a mode filled, with the exam's name.
const ExamRecordRates &recordOf(const clsCodeSearch &search, int mode, QString *name);

// Price × quantity into the line's amount.
void SetRowAmount(ChargeGridModel &model, int row, int price, int quantity, int amount);
// Every line priced with the mark-ups; the unknown-operator message once per one met.
void RecomputeMarkups(ChargeGridModel &model, const MarkupSettings &settings,
    const MarkupConditions &conditions, const MarkupVariant &variant);

} // namespace ExamPricing
