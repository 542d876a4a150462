#include "ChargingWindows.h"

#include "Windows.h"
#include "frmOutPatient.h"
#include "frmPDAF.h"

void registerChargingWindows()
{
    Windows::add<frmOutPatient>(QStringLiteral("frmOutPatient"));
    Windows::add<frmPDAF>(QStringLiteral("frmPDAF"));
}
