#pragma once

#include "ChargeGridEditor.h"
#include "ChargeGridModel.h"
#include "ExamSupplies.h"
#include "MarkupEngine.h"

#include <QString>
#include <functional>
#include <memory>

// What the lines of every charging window share without widgets: the grid and its editor wired
// to the entry, the supplies built into the exams, the mark-up set-up the lines are priced with,
// and the commit of Enter in a look-up column. The columns are the window's grid rules'; what a
// window commits in each look-up column, and what it does when the cursor starts a new line, are
// its own (the hooks below); the reader and professional-fee doctors, the department and supply
// look-ups have shared defaults.
class ChargeEntry
{
public:
    // The department's switches that shape the grid, read when the window is opened.
    struct Switches
    {
        bool filmEnabled = false;
        bool filmStockCard = false;
        bool itemReader = false;
        bool itemPF = false;
        static Switches current();
        // Films are counted per exam in the grid (not taken from the stock card).
        bool filmShown() const { return filmEnabled && !filmStockCard; }
    };

    virtual ~ChargeEntry();
    ChargeEntry(const ChargeEntry &) = delete;
    ChargeEntry &operator=(const ChargeEntry &) = delete;

    ChargeGridModel &model() { return m_model; }
    const ChargeGridModel &model() const { return m_model; }
    ChargeGridEditor &editor() { return *m_editor; }
    const GridRules &rules() const { return m_editor->rules(); }
    ExamSupplies &supplies() { return m_supplies; }
    const ExamSupplies &supplies() const { return m_supplies; }

    // Called after the lines or totals changed, so that the window shows them.
    std::function<void()> changed;

    // The mark-up set-up, the check boxes and the beyond-hours flag the lines are priced with.
    MarkupSettings markups;
    MarkupConditions conditions;

    // Enter in a look-up column of the current line.
    void CommitCell(const QString &value, const QString &department);
    bool SetRowDepartment(const QString &value);
    virtual bool LookupSupply(const QString &code, const QString &location);
    virtual bool LookupFeeDoctor(const QString &code) = 0;
    // The current line's amount, then every line's mark-ups, then the totals.
    virtual void ComputeRowAmount() = 0;
    // Prices every line with the mark-ups; shows the unknown-operator message once per unknown
    // operator met.
    virtual void InitMarkUps() = 0;
    // The Routine/Stat choice of a line (Enter on the drop-down); none in a grid without one.
    virtual void StatChosen(int row, const QString &choice);
    // What the lines come to, as the window's total shows it.
    virtual double total() const = 0;

    // The supplies of every coded line, loaded afresh.
    void ReloadAllSupplies();

protected:
    ChargeEntry(Switches switches, const QList<ChargeGridModel::Column> &columns, GridRules rules);

    // Enter in the department, code, reader or professional-fee doctor column of line `row`.
    virtual void commitDepartment(int row, const QString &value) = 0;
    virtual void commitCode(int row, const QString &value, const QString &department) = 0;
    virtual void commitReader(int row, const QString &value);
    virtual void commitProfFee(int row, const QString &value);
    // The cursor started line `row`: the line above is finished.
    virtual void lineStarted(int row);

    void notify();

    Switches m_switches;
    ChargeGridModel m_model;
    std::unique_ptr<ChargeGridEditor> m_editor;
    ExamSupplies m_supplies;
};
