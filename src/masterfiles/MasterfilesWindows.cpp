#include "MasterfilesWindows.h"

#include "Windows.h"
#include "frmExamBuild.h"
#include "frmSetup.h"

void registerMasterfilesWindows()
{
    Windows::add<frmSetup>(QStringLiteral("frmSetup"));
    // The exam and charge master, with its rates, fees and supplies.
    Windows::add<frmExamBuild>(QStringLiteral("frmExamBuild"));
}
