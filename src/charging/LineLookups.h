#pragma once

#include <QString>

class ChargeGridModel;

// What Enter in the department and code columns looks up for a line, the same in every charging
// window: the line's department, a supply of an inventory location, the doctor of a fee line.
namespace LineLookups {

// With the installation's same-department rule, lines after the first keep to the department
// of the request: a department that maps to another radiology department is refused.
bool DepartmentAllowed(int row, const QString &value);

// The line's department, its name, inventory location and code; false when the code is no
// department (the revenue-code look-up told the user).
bool SetRowDepartment(ChargeGridModel &model, int row, const QString &value);

// A supply of the location: a number is the item code, other text opens the supply list. Writes
// code, name, price ("0.00" with zero-priced supplies) and quantity 1; false after "Supply not
// found on file.".
bool LookupSupply(ChargeGridModel &model, int row, const QString &typed, const QString &location);

// The doctor of a fee line through the code search: writes the doctor's code and `namePrefix`
// followed by "LAST, FIRST"; false when nobody was chosen.
bool LookupFeeDoctor(ChargeGridModel &model, int row, const QString &code, const QString &namePrefix);

} // namespace LineLookups
