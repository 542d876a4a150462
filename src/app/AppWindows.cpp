/*
 * Fills the by-name window registry that Windows keeps. registerProgramWindows calls the register
 * function of each library and ends with registerAppWindows, which adds this library's own three
 * forms. Each form is added under a text equal to its class name, and a caller that opens a window
 * by name must pass that same text.
 */
#include "AppWindows.h"

#include "AccountsWindows.h"
#include "ChargingWindows.h"
#include "FilmsWindows.h"
#include "LookupsWindows.h"
#include "MasterfilesWindows.h"
#include "ReportsWindows.h"
#include "ResultsWindows.h"
#include "SchedulingWindows.h"
#include "SecurityWindows.h"
#include "WardWindows.h"
#include "Windows.h"
#include "WorklistsWindows.h"
#include "frmBackLog.h"
#include "frmColorScheme.h"
#include "frmSplash.h"

void registerAppWindows()
{
    Windows::add<frmColorScheme>(QStringLiteral("frmColorScheme"));
    Windows::add<frmBackLog>(QStringLiteral("frmBackLog"));
    Windows::add<frmSplash>(QStringLiteral("frmSplash"));
}

void registerProgramWindows()
{
    registerAccountsWindows();
    registerChargingWindows();
    registerFilmsWindows();
    registerLookupsWindows();
    registerMasterfilesWindows();
    registerReportsWindows();
    registerResultsWindows();
    registerSchedulingWindows();
    registerSecurityWindows();
    registerWorklistsWindows();
    registerWardWindows();
    registerAppWindows();
}
