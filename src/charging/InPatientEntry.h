#pragma once

#include "ChargeEntry.h"
#include "OutPatientEntry.h"

#include <QString>
#include <functional>

class SqlConnection;

// The columns of the in-patient charge line where they differ from the out-patient one.
namespace InPatientColumn {
enum : int {
    StatFlag = 28, // "Y" once the line was chosen Stat
    RequestNum = 29, // the ward or scheduled request the line settles
    Count = 41,
};
} // namespace InPatientColumn

// The in-patient grid's headings and widths for the department's switches.
QList<ChargeGridModel::Column> InPatientColumns(
    bool filmEnabled, bool filmStockCard, bool itemReader, bool itemPF);
// The in-patient grid's rules: 41 columns, no discount, the row's STAT flag in 28; a fixed-rate
// exam passes its price and amount, a doctor-fee line types its price, the quantity is entered
// as 1 (outside MRI), the Reader cell keeps its doctor, and Enter on Amount and the fees totals.
GridRules InPatientGridRules(bool filmEnabled, bool filmStockCard, bool itemReader, bool itemPF);

// The in-patient request's lines without widgets: the grid and its editing rules (the in-patient
// variant of the charge grid), what Enter commits in each look-up column, the cash-basis test of
// the line's section, the amounts with the department's mark-ups (the in-patient variant), the
// total with the doctors' fees and the supplies built into the exams.
class InPatientEntry : public ChargeEntry
{
public:
    explicit InPatientEntry(Switches switches = Switches::current());

    // The window's admission and room boxes.
    std::function<QString()> admissionNum;
    std::function<QString()> roomNo;
    // The editor's text while it is shown over a cell (the exam look-up tests it for duplicates).
    std::function<QString()> editorText;
    // The cash-basis test of a department commit: false disables saving.
    std::function<void(bool allowed)> saveAllowed;

    bool LookupFeeDoctor(const QString &code) override;
    void ComputeRowAmount() override;
    // Prices every coded line with the mark-ups and writes its Stat text.
    void InitMarkUps() override;
    void StatChosen(int row, const QString &choice) override;
    // The amounts with the reader's and professional fees.
    double total() const override;

    static QString cashBasisText();
    // The refusal of an exam department the user has not been given.
    static QString noAccessText(const QString &department);
    // Whether the admission may be charged in the section of the Gtype: no row, no second row or
    // no flag counts as permitted; "False" or "0" is cash basis.
    static bool chargeAllowed(
        const SqlConnection &c, const QString &admissionNum, const QString &sectionGType);

protected:
    void commitDepartment(int row, const QString &value) override;
    void commitCode(int row, const QString &value, const QString &department) override;
};
