#include "ChargingWindows.h"

#include "Windows.h"
#include "frmCdfViewing.h"
#include "frmInPatient.h"
#include "frmOutPatient.h"
#include "frmPDAF.h"

void registerChargingWindows()
{
    Windows::add<frmOutPatient>(QStringLiteral("frmOutPatient"));
    Windows::add<frmInPatient>(QStringLiteral("frmInPatient"));
    Windows::add<frmCdfViewing>(QStringLiteral("frmCdfViewing"));
    Windows::add<frmPDAF>(QStringLiteral("frmPDAF"));
}
