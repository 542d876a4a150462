#include "MasterfilesWindows.h"

#include "Windows.h"
#include "frmSOP.h"
#include "frmSetup.h"

void registerMasterfilesWindows()
{
    Windows::add<frmSetup>(QStringLiteral("frmSetup"));
    Windows::add<frmSOP>(QStringLiteral("frmSOP"));
}
