#pragma once

#include "ChargeLine.h"

#include <QString>

class ChargeGridModel;
struct DoctorRecord;

// What Enter in the department and code columns looks up for a line, the same in every charging
// window: the line's department, a supply of an inventory location, the doctor of a fee line.
namespace LineLookups {

// With the installation's same-department rule, lines after the first keep to the department
// of the request: a department that maps to another radiology department is refused.
bool DepartmentAllowed(int row, const QString &value);

// Where a window keeps what the department look-up writes; -1 for a cell it has not. The
// defaults are the out-patient grid's.
struct DepartmentCells
{
    int department = OutPatientColumn::Department;
    int name = OutPatientColumn::Exam;
    int location = OutPatientColumn::LocationID;
    int inventoryCode = OutPatientColumn::InventoryCode;
};

// The line's department, its name, inventory location and code; false, with nothing changed,
// when the code is no department (the revenue-code look-up told the user).
bool SetRowDepartment(
    ChargeGridModel &model, int row, const QString &value, const DepartmentCells &cells = {});

// The item code of a supply line: a number as typed, else the supply pick list's choice for the
// text, titled with the department's name in proper case.
QString PickSupplyCode(const QString &typed, const QString &departmentName, const QString &location);

// A supply of the location on an out-patient-shaped line: writes code, name, price ("0.00"
// with zero-priced supplies) and quantity 1; false after "Supply not found on file.".
bool LookupSupply(ChargeGridModel &model, int row, const QString &typed, const QString &location);

// The doctor a typed code names, through the code search (which may offer its pick list);
// null when none was chosen.
const DoctorRecord *FindDoctor(const QString &code);

// The doctor of a fee line: writes the doctor's code and `namePrefix` followed by "LAST,
// FIRST"; false when nobody was chosen.
bool LookupFeeDoctor(ChargeGridModel &model, int row, const QString &code, const QString &namePrefix);

} // namespace LineLookups
