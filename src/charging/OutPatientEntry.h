#pragma once

#include "ChargeGridEditor.h"
#include "ChargeGridModel.h"
#include "ExamSupplies.h"
#include "MarkupEngine.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The out-patient request's lines without widgets: the grid and its editing rules, what Enter
// commits in each look-up column (department, exam, supply or doctor-fee code, reader,
// professional-fee doctor), the line amounts with the department's mark-ups, the totals and the
// supplies built into the exams. The window forwards its grid's events to the editor and shows
// what this class computed; a test drives it directly.
class OutPatientEntry
{
public:
    // The department's switches that shape the grid, read when the request is opened.
    struct Switches
    {
        bool filmEnabled = false;
        bool filmStockCard = false;
        bool itemReader = false;
        bool itemPF = false;
        static Switches current();
    };

    explicit OutPatientEntry(Switches switches = Switches::current());

    ChargeGridModel &model() { return m_model; }
    const ChargeGridModel &model() const { return m_model; }
    ChargeGridEditor &editor() { return *m_editor; }
    ExamSupplies &supplies() { return m_supplies; }
    const ExamSupplies &supplies() const { return m_supplies; }

    // The registration number the exams are priced for (the window's txtOPDNo).
    std::function<QString()> patientKey;
    // Called after the lines or totals changed, so that the window shows them.
    std::function<void()> changed;

    // The mark-up set-up, the check boxes and the beyond-hours flag the lines are priced with.
    MarkupSettings markups;
    MarkupConditions conditions;
    // The department's optional STAT mark-up (+, *, ...), read again on every STAT choice.
    std::optional<MarkupRate> markUpOption;

    // Enter in a look-up column of the current line.
    void CommitCell(const QString &value, const QString &department);
    bool SetRowDepartment(const QString &value);
    bool LookupSupply(const QString &code, const QString &location);
    bool LookupFeeDoctor(const QString &code);
    // The current line's amount, then every line's mark-ups, then the totals.
    void ComputeRowAmount();
    // Prices every line with the mark-ups; shows the unknown-operator message once per
    // unknown operator met.
    void InitMarkUps();
    // The Routine/Stat choice of a line (Enter on the drop-down).
    void StatChosen(int row, const QString &choice);

    double total() const; // the sum of the line amounts
    // " Exam (code : …) Charge Counter : n" after a free item's code was committed; empty until.
    QString chargeCountCaption() const { return m_chargeCount; }
    QString lineDepartment() const { return m_lineDepartment; }

    // The supplies of every coded line, loaded afresh.
    void ReloadAllSupplies();

private:
    void notify();
    void wrapped(int row);

    Switches m_switches;
    ChargeGridModel m_model;
    std::unique_ptr<ChargeGridEditor> m_editor;
    ExamSupplies m_supplies;
    QString m_lineDepartment;
    QString m_chargeCount;
};
