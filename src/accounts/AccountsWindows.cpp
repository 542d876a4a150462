#include "AccountsWindows.h"

#include "Windows.h"
#include "frmCancellation.h"
#include "frmCreditMemo.h"
#include "frmVerifySlip.h"

void registerAccountsWindows()
{
    Windows::add<frmCancellation>(QStringLiteral("frmCancellation"));
    Windows::add<frmVerifySlip>(QStringLiteral("frmVerifySlip"));
    Windows::add<frmCreditMemo>(QStringLiteral("frmCreditMemo"));
}
