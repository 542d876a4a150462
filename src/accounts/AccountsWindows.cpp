#include "AccountsWindows.h"

#include "Windows.h"
#include "frmClearPatient.h"
#include "frmDischargeNotice.h"
#include "frmFileNumbers.h"
#include "frmLedger.h"
#include "frmPFStat.h"

void registerAccountsWindows()
{
    Windows::add<frmDischargeNotice>(QStringLiteral("frmDischargeNotice"));
    Windows::add<frmClearPatient>(QStringLiteral("frmClearPatient"));
    Windows::add<frmLedger>(QStringLiteral("frmLedger"));
    Windows::add<frmFileNumbers>(QStringLiteral("frmFileNumbers"));
    Windows::add<frmPFStat>(QStringLiteral("frmPFStat"));
}
