#include "LookupsWindows.h"

#include "Windows.h"
#include "frmListPrevPatients.h"
#include "frmSearch.h"
#include "frmSearchRadTech.h"

void registerLookupsWindows()
{
    Windows::add<frmListPrevPatients>(QStringLiteral("frmListPrevPatients"));
    Windows::add<frmSearch>(QStringLiteral("frmSearch"));
    Windows::add<frmSearchRadTech>(QStringLiteral("frmSearchRadTech"));
    Windows::add<frmSearchRadTechRMaster>(QStringLiteral("frmSearchRadTechRMaster"));
}
