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
    if (mapped.isEmpty())
        mapped = c.scalar(QStringLiteral("SELECT DepartmentCode FROM BUILD_FILE.tbCoRevenueCode "
                                         "WHERE risactive = '1' AND RecordStatus = 'A' AND RevenueID = ?"),
                      { value })
                     .toString();
    return mapped.isEmpty() || mapped == g.gRevenueID;
}

bool SetRowDepartment(ChargeGridModel &model, int row, const QString &value)
{
    clsRadioRevenueCode &code = SharedRevenueCode();
    if (!code.Validate(value))
        return false;
    model.setCell(row, C::Department, code.RevenueID);
    model.setCell(row, C::Exam, code.Revenue);
    model.setCell(row, C::LocationID, code.LocationID);
    model.setCell(row, C::InventoryCode, code.InventoryCode);
    return true;
}

bool LookupSupply(ChargeGridModel &model, int row, const QString &typed, const QString &location)
{
    Globals &g = G();
    QString code = typed.trimmed();
    bool numeric = false;
    code.toDouble(&numeric);
    if (!numeric && g.gListDrugs) {
        QString title = model.cell(row, C::Exam).toLower();
        for (qsizetype i = 0; i < title.size(); ++i)
            if (i == 0 || title.at(i - 1) == QLatin1Char(' '))
                title[i] = title.at(i).toUpper();
        g.gListDrugs->ListTitle = title;
        g.gListDrugs->DrugsORCSR = false;
        code = g.gListDrugs->ShowList(code, true, location);
    }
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

bool LookupFeeDoctor(ChargeGridModel &model, int row, const QString &code, const QString &namePrefix)
{
    Globals &g = G();
    if (!g.gCodeSearch)
        return false;
    g.gCodeSearch->SearchMode = true;
    if (!g.gCodeSearch->SearchListing(code, CodeSearchMode::Doctors))
        return false;
    const DoctorRecord &d = g.gCodeSearch->DoctorRecord;
    model.setCell(row, C::Code, d.ResultCode);
    model.setCell(row, C::Exam, namePrefix + d.LastName + QStringLiteral(", ") + d.FirstName);
    return true;
}

} // namespace LineLookups
