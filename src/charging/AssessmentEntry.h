#pragma once

#include "ChargeEntry.h"
#include "ExamPricing.h"

#include <QString>
#include <functional>
#include <optional>

struct ExamRecordRates;

// The columns of the cash assessment's charge line.
namespace AssessmentColumn {
enum : int {
    Fixed = 0,
    Department = 1,
    Code = 2,
    Particular = 3,
    Price = 4,
    Quantity = 5,
    Amount = 6,
    RegularPrice = 7,
    PortablePrice = 8,
    Classification = 9,
    FixedPrice = 10,
    Location = 11,
    FilmButton = 12,
    Film1 = 13, // films of sizes 1 to 7: 13 to 19
    Film7 = 19,
    HighestMarkUpLimit = 20,
    BeyondRegHrsMarkUp = 21,
    CompanyMarkUp = 22,
    StatMarkUp = 23,
    ERPatient = 24,
    Holiday = 25,
    ReaderID = 26,
    Reader = 27,
    ReaderFee = 28,
    Count = 29,
};
} // namespace AssessmentColumn

// Who is assessed: the window's three patient kinds.
enum class PatientKind { WalkIn, OutPatient, InPatient };

namespace AssessmentRates {

// The search of an exam code in the section of the line's department, tried in order.
struct Search
{
    int mode = 0;
    ExamPricing::ClassificationRule classification = ExamPricing::ClassificationRule::FromRecord;
    bool byPatientKind
        = true; // the cash basis applies by the patient kind's switch, else for all but out-patients
    QString otherSection; // the department of an other-revenue search
};
QList<Search> searchesFor(
    const QString &sectionForm, const QString &lineDepartment, const QString &revenueId);

// What decides a cash patient's rate.
struct Inputs
{
    std::array<double, 8> rates {}; // A to H of the record that found the exam
    PatientKind kind = PatientKind::OutPatient;
    bool byPatientKind = true;
    bool evaluWalkIn = false, evaluOPD = false, evaluIPD = false;
    QString cashBasis; // the department's CashBasis
    QString roomClass; // of the patient's admission, as read
    bool rateGForClassG = false;
    double classGRate = 0; // RateG of the same exam through the inner search
    bool erCash = false;
    bool erPatient = false;
};

// The rate chain, later steps winning: A; the cash basis (1: G, 2: A, else the room class's
// letter); G for a patient in a class-G room; B for an ER patient. Throws RadError when the cash
// basis applies and is not a number.
double choose(const Inputs &in);

} // namespace AssessmentRates

// The headings and widths of the assessment grid; the films column shows while films are
// counted per exam.
QList<ChargeGridModel::Column> AssessmentColumns(bool filmShown);
GridRules AssessmentGridRules(bool filmShown);
// The assessment's mark-up variant over its columns.
MarkupVariant AssessmentMarkupVariant();

// The cash assessment's lines without widgets: the grid and its rules, what Enter commits in
// the department, code and reader columns, the exam look-up with the cash patient's rate chain,
// supply, default-film and doctor-fee lines, the mark-ups and the total.
class AssessmentEntry : public ChargeEntry
{
public:
    explicit AssessmentEntry(Switches switches = Switches::current());

    // Empties the grid and sets its tables up again.
    void reset();

    // What the window tells: the patient kind and the registration number (txtIDNum).
    std::function<PatientKind()> kind;
    std::function<QString()> patientKey;

    bool ValidateExams(const QString &code);
    bool LookupSupply(const QString &code, const QString &location) override;
    bool LookupFeeDoctor(const QString &code) override;
    bool AddReaderFee(const QString &code);
    void AddDefaultFilm();
    void ComputeRowAmount() override;
    // Prices every line with the mark-ups; the unknown-operator message once per one met.
    void InitMarkUps() override;
    // The amounts and the readers' fees.
    double total() const override;

protected:
    void commitDepartment(int row, const QString &value) override;
    void commitCode(int row, const QString &value, const QString &department) override;
    // The reader's code: the reader and the fee for the line's exam; "Invalid Code." for none.
    void commitReader(int row, const QString &value) override;
    // A new line after an exam of the department takes the exam's default film.
    void lineStarted(int row) override;

private:
    // A typed quantity above what the line's exam master allows: said, and brought down to it.
    void keepQuantityAllowed(int row);
    bool priceExam(const ExamRecordRates &record, const QString &name, const AssessmentRates::Search &how);
};
