#pragma once

#include "ChargeEntry.h"

#include <QString>
#include <functional>

// The late-charge grid has the out-patient line's first 34 columns and nothing after them.
namespace LateChargeColumn {
enum : int { Count = 34 };
} // namespace LateChargeColumn

// The late-charge grid's headings and widths.
QList<ChargeGridModel::Column> LateChargeColumns(bool filmShown);
// The late-charge grid's rules: Department, Code and Quantity open at start (and the film cell
// where films are counted per exam); a move opens Price, Quantity and Amount on a fixed-rate line
// or a line of another department and locks them on any other; Enter on Price sets the quantity
// to 1 (outside MRI), Enter on Amount refuses a text that is no amount or one below zero (the
// cell keeps what it held) and reformats it (price x quantity for any zero: "0", "0.00", "-0",
// ".0", typed or written by the program), Enter on Price or Amount refuses one with more decimals
// than cents, Enter on Quantity refuses one that is no count the save can hold; each refusal
// names the line's kind (exam, doctor's fee or supply) and quotes the text as typed. The editor
// passes over the price of a fixed-rate exam and accepts the quantity of a classification-A exam
// as soon as it opens.
GridRules LateChargeGridRules(bool filmShown);

// A late charge's lines without widgets: the grid and its editor, what Enter commits in the
// department and code columns (exam through the late-charge rate chain, doctor's fee, supply),
// the mark-ups of the late-charge variant over every coded line, and the total.
class LateChargeEntry : public ChargeEntry
{
public:
    explicit LateChargeEntry(Switches switches = Switches::current());

    // What the exam look-up needs of the window: the registration number, the rate class, the
    // Holiday/Sunday and Portable boxes and the department's mark-up option.
    std::function<QString()> admissionNum;
    std::function<QString()> rateClass;
    // The reason box takes the focus instead of the editor while it must be filled first; true
    // when it took it.
    std::function<bool()> reasonFirst;
    std::optional<MarkupRate> option;

    bool LookupFeeDoctor(const QString &code) override;
    bool LookupSupply(const QString &code, const QString &location) override;
    // The current line's price x quantity, then every line's mark-ups: a line typed while a
    // surcharge box is ticked is charged as the lines already there.
    void ComputeRowAmount() override;
    void InitMarkUps() override;
    double total() const override;

protected:
    void commitDepartment(int row, const QString &value) override;
    void commitCode(int row, const QString &value, const QString &department) override;
};
