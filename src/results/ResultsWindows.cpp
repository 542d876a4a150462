/*
 * Enters the form classes of the results library into the Windows registry, each under its class
 * name as text.
 */
#include "ResultsWindows.h"

#include "Windows.h"
#include "frmCalciumScoring.h"
#include "frmInterpretBuild.h"
#include "frmPrevious.h"
#include "frmResultEntry.h"
#include "frmResultFormat.h"
#include "frmResultHistory.h"
#include "frmResultTables.h"
#include "frmSearchInterpret.h"

void registerResultsWindows()
{
    // The name is a plain string that the compiler does not compare with the class, so renaming a
    // class leaves its old key in place until the string is changed too.
    Windows::add<frmCalciumScoring>(QStringLiteral("frmCalciumScoring"));
    Windows::add<frmInterpretBuild>(QStringLiteral("frmInterpretBuild"));
    Windows::add<frmPrevious>(QStringLiteral("frmPrevious"));
    Windows::add<frmResultEntry>(QStringLiteral("frmResultEntry"));
    Windows::add<frmResultFormat>(QStringLiteral("frmResultFormat"));
    Windows::add<frmResultHistory>(QStringLiteral("frmResultHistory"));
    Windows::add<frmResultTables>(QStringLiteral("frmResultTables"));
    Windows::add<frmSearchInterpret>(QStringLiteral("frmSearchInterpret"));
}
