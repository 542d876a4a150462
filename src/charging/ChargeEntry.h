#pragma once

#include "ChargeGridEditor.h"
#include "ChargeGridModel.h"
#include "ExamSupplies.h"
#include "MarkupEngine.h"

#include <QString>
#include <functional>
#include <memory>

// What the out-patient and in-patient requests' lines share without widgets: the grid and its
// editor wired to the entry, the supplies built into the exams, the mark-up set-up the lines are
// priced with, and the commit of Enter in a look-up column. The department and code columns are
// the variant's own (`commitDepartment`, `commitCode`); the reader and professional-fee doctors,
// the department and supply look-ups are the same for both.
class ChargeEntry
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

    virtual ~ChargeEntry();
    ChargeEntry(const ChargeEntry &) = delete;
    ChargeEntry &operator=(const ChargeEntry &) = delete;

    ChargeGridModel &model() { return m_model; }
    const ChargeGridModel &model() const { return m_model; }
    ChargeGridEditor &editor() { return *m_editor; }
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
    bool LookupSupply(const QString &code, const QString &location);
    virtual bool LookupFeeDoctor(const QString &code) = 0;
    // The current line's amount, then every line's mark-ups, then the totals.
    virtual void ComputeRowAmount() = 0;
    // Prices every line with the mark-ups; shows the unknown-operator message once per unknown
    // operator met.
    virtual void InitMarkUps() = 0;
    // The Routine/Stat choice of a line (Enter on the drop-down).
    virtual void StatChosen(int row, const QString &choice) = 0;

    // The supplies of every coded line, loaded afresh.
    void ReloadAllSupplies();

protected:
    // `profFeeStartsAtZero`: the professional-fee cell shows 0 while its doctor is looked up.
    ChargeEntry(Switches switches, const QList<ChargeGridModel::Column> &columns, GridRules rules,
        bool profFeeStartsAtZero);

    // Enter in the department or the code column of line `row`.
    virtual void commitDepartment(int row, const QString &value) = 0;
    virtual void commitCode(int row, const QString &value, const QString &department) = 0;

    void notify();

    Switches m_switches;
    ChargeGridModel m_model;
    std::unique_ptr<ChargeGridEditor> m_editor;
    ExamSupplies m_supplies;

private:
    void wrapped(int row);

    bool m_profFeeStartsAtZero;
};
