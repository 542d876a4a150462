#pragma once

#include "MarkupEngine.h"

#include <QString>

class ChargeGridModel;

// The reader and the professional-fee doctor of a charge line, and its Routine/Stat choice.
namespace LineDoctors {

enum class Role { Reader, ProfFee };

// Validates the typed code as a radiologist and writes the doctor of the line: "0" clears the
// doctor (name empty, fee "0"); a found doctor gets "DR. LAST, FIRST" and keeps the line's fee.
// False when the look-up finds nobody (it tells the user itself) or the pick is cancelled.
bool Pick(ChargeGridModel &model, int row, Role role, const QString &criteria);

// The Stat choice of a line: "Stat" marks the line STAT and, when the department's STAT value is
// not 0, writes the operator and value into the Stat cell; "Routine" takes the mark back.
// Returns true when the lines must be priced again. `statFlag` is the column of the line's mark.
bool ChooseStat(ChargeGridModel &model, int row, const QString &choice, const MarkupRate &stat,
    int statFlag = OutPatientColumn::RowStat);

// The total with the reader and professional fees of the lines.
double TotalWithFees(const ChargeGridModel &model);

} // namespace LineDoctors
