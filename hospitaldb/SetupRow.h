#pragma once

#include <QString>
#include <QStringList>

// The department settings row (RADIOLOGY.tbRadioSetup) and the order in which the setup window
// sends its values.
namespace SetupRow {

constexpr int ArgumentCount = 82;

// The column written from each argument position (1-based), empty for the positions that carry
// no column: 1 the mode, 2 the department, 4 unused, 5 the acting employee.
QString columnAt(int position);
// Every column the read returns besides RevenueID, in argument order, then ChargeSlipSetup.
const QStringList &columns();

} // namespace SetupRow
