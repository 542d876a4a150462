#include "ChargingWindows.h"

#include "Windows.h"
#include "frmCashList.h"
#include "frmCashPatient.h"
#include "frmOutPatient.h"
#include "frmPDAF.h"

void registerChargingWindows()
{
    Windows::add<frmOutPatient>(QStringLiteral("frmOutPatient"));
    Windows::add<frmPDAF>(QStringLiteral("frmPDAF"));
    Windows::add<frmCashList>(QStringLiteral("frmCashList"));
    Windows::add<frmCashPatient>(QStringLiteral("frmCashPatient"));
}
