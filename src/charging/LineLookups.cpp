/*
 * Turns what is typed in a charge line into cells of the grid model: a department, a supply or a
 * fee doctor. Each look-up goes through search objects shared by the application, and the cells
 * are written only after it has succeeded, so a failed one leaves the line as it was.
 */
#include "LineLookups.h"

#include "ChargeGridModel.h"
#include "Components.h"
#include "Departments.h"
#include "Globals.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"
#include "clsRadioRevenueCode.h"

namespace C = OutPatientColumn;

namespace LineLookups {

bool DepartmentAllowed(int row, const QString &value)
{
    const Globals &g = G();
    if (!g.gSameDepartmentOnly || row == 1)
        return true;
    const SqlConnection &c = CurrentConnection();
    QString mapped
        = c.scalar(QStringLiteral("SELECT RevenueID FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?"),
               { value })
              .toString();
    // The second table is asked only when the first has no row. A value found in neither is let
    // through, since only a known mapping to another department refuses the line.
    if (mapped.isEmpty())
        mapped = c.scalar(QStringLiteral("SELECT DepartmentCode FROM BUILD_FILE.tbCoRevenueCode "
                                         "WHERE risactive = '1' AND RecordStatus = 'A' AND RevenueID = ?"),
                      { value })
                     .toString();
    return mapped.isEmpty() || mapped == g.gRevenueID;
}

bool SetRowDepartment(ChargeGridModel &model, int row, const QString &value, const DepartmentCells &cells)
{
    clsRadioRevenueCode &code = SharedRevenueCode();
    if (!code.Validate(value))
        return false;
    model.setCell(row, cells.department, code.RevenueID);
    model.setCell(row, cells.name, code.Revenue);
    model.setCell(row, cells.location, code.LocationID);
    if (cells.inventoryCode >= 0)
        model.setCell(row, cells.inventoryCode, code.InventoryCode);
    return true;
}

QString PickSupplyCode(const QString &typed, const QString &departmentName, const QString &location)
{
    Globals &g = G();
    QString code = typed.trimmed();
    bool numeric = false;
    code.toDouble(&numeric);
    if (numeric || !g.gListDrugs)
        return code;
    QString title = departmentName.toLower();
    // Only the start and a space begin a word: "CENTRAL X-RAY" becomes "Central X-ray".
    for (qsizetype i = 0; i < title.size(); ++i)
        if (i == 0 || title.at(i - 1) == QLatin1Char(' '))
            title[i] = title.at(i).toUpper();
    g.gListDrugs->ListTitle = title;
    g.gListDrugs->DrugsORCSR = false;
    return g.gListDrugs->ShowList(code, true, location);
}

bool LookupSupply(ChargeGridModel &model, int row, const QString &typed, const QString &location)
{
    Globals &g = G();
    const QString code = PickSupplyCode(typed, model.cell(row, C::Exam), location);
    // The tests run left to right, so an empty code never reaches SearchDrug and ends in the same
    // message as an unknown one.
    if (!g.gDrugSearch || code.isEmpty() || !g.gDrugSearch->SearchDrug(code, location)) {
        Ui::MsgBox(QStringLiteral("Supply not found on file."), Ui::Information);
        return false;
    }
    model.setCell(row, C::Code, code);
    model.setCell(row, C::Exam, g.gDrugSearch->Drug.DrugName);
    model.setCell(
        row, C::Price, Vb::FormatMoney(g.gZeroSupply ? 0 : g.gDrugSearch->Drug.Invent.SellingPriceIn));
    model.setCell(row, C::LocationID, location);
    model.setCell(row, C::Quantity, QStringLiteral("1"));
    return true;
}

const DoctorRecord *FindDoctor(const QString &code)
{
    clsCodeSearch *search = G().gCodeSearch.get();
    if (!search)
        return nullptr;
    search->SearchMode = true;
    // The record belongs to the shared search object: callers must not delete it, and should read
    // it before the next search.
    return search->SearchListing(code, CodeSearchMode::Doctors) ? &search->DoctorRecord : nullptr;
}

bool LookupFeeDoctor(ChargeGridModel &model, int row, const QString &code, const QString &namePrefix)
{
    const DoctorRecord *d = FindDoctor(code);
    if (!d)
        return false;
    model.setCell(row, C::Code, d->ResultCode);
    model.setCell(row, C::Exam, namePrefix + d->LastName + QStringLiteral(", ") + d->FirstName);
    return true;
}

} // namespace LineLookups
