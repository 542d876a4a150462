#pragma once

#include "ChargeGridEditor.h"
#include "ChargeGridModel.h"
#include "ExamSupplies.h"
#include "MarkupEngine.h"
#include "OutPatientEntry.h"

#include <QString>
#include <functional>
#include <memory>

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

// The in-patient request's lines without widgets: the grid and its editing rules (the in-patient
// variant of the charge grid), what Enter commits in each look-up column, the cash-basis test of
// the line's section, the amounts with the department's mark-ups (the in-patient variant), the
// total with the doctors' fees and the supplies built into the exams.
class InPatientEntry
{
public:
    using Switches = OutPatientEntry::Switches;

    explicit InPatientEntry(Switches switches = Switches::current());

    ChargeGridModel &model() { return m_model; }
    const ChargeGridModel &model() const { return m_model; }
    ChargeGridEditor &editor() { return *m_editor; }
    ExamSupplies &supplies() { return m_supplies; }
    const ExamSupplies &supplies() const { return m_supplies; }

    // The window's admission and room boxes.
    std::function<QString()> admissionNum;
    std::function<QString()> roomNo;
    // The editor's text while it is shown over a cell (the exam look-up tests it for duplicates).
    std::function<QString()> editorText;
    // Called after the lines or totals changed, so that the window shows them.
    std::function<void()> changed;
    // The cash-basis test of a department commit: false disables saving.
    std::function<void(bool allowed)> saveAllowed;

    MarkupSettings markups;
    MarkupConditions conditions;

    // Enter in a look-up column of the current line.
    void CommitCell(const QString &value, const QString &department);
    bool SetRowDepartment(const QString &value);
    bool LookupSupply(const QString &code, const QString &location);
    bool LookupFeeDoctor(const QString &code);
    // The current line's amount, then every line's mark-ups and the total.
    void ComputeRowAmount();
    // Prices every coded line with the mark-ups and writes its Stat text; shows the
    // unknown-operator message once per unknown operator met.
    void InitMarkUps();
    // The Routine/Stat choice of a line (Enter on the drop-down).
    void StatChosen(int row, const QString &choice);
    // The amounts with the reader's and professional fees.
    double total() const;
    void ReloadAllSupplies();

    static QString cashBasisText();
    // Whether the admission may be charged in the section of the Gtype: no row, no second row or
    // no flag counts as permitted; "False" or "0" is cash basis.
    static bool chargeAllowed(
        const SqlConnection &c, const QString &admissionNum, const QString &sectionGType);

private:
    void notify();
    void wrapped(int row);

    Switches m_switches;
    ChargeGridModel m_model;
    std::unique_ptr<ChargeGridEditor> m_editor;
    ExamSupplies m_supplies;
};
