#include "MasterfilesWindows.h"

#include "Windows.h"
#include "frmSetup.h"

void registerMasterfilesWindows()
{
    Windows::add<frmSetup>(QStringLiteral("frmSetup"));
}
