/*
 * Registers the eight windows of the accounts library with Windows, each under a text equal to its
 * class name. Code that opens a window by name depends on that spelling, so a renamed class needs
 * its text and its callers looked at together.
 */
#include "AccountsWindows.h"

#include "Windows.h"
#include "frmCancellation.h"
#include "frmClearPatient.h"
#include "frmCreditMemo.h"
#include "frmDischargeNotice.h"
#include "frmFileNumbers.h"
#include "frmLedger.h"
#include "frmPFStat.h"
#include "frmVerifySlip.h"

void registerAccountsWindows()
{
    Windows::add<frmCancellation>(QStringLiteral("frmCancellation"));
    Windows::add<frmVerifySlip>(QStringLiteral("frmVerifySlip"));
    Windows::add<frmCreditMemo>(QStringLiteral("frmCreditMemo"));
    Windows::add<frmDischargeNotice>(QStringLiteral("frmDischargeNotice"));
    Windows::add<frmClearPatient>(QStringLiteral("frmClearPatient"));
    Windows::add<frmLedger>(QStringLiteral("frmLedger"));
    Windows::add<frmFileNumbers>(QStringLiteral("frmFileNumbers"));
    Windows::add<frmPFStat>(QStringLiteral("frmPFStat"));
}
