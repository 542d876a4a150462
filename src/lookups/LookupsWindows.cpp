#include "LookupsWindows.h"

#include "RadioSearchDb.h"
#include "Windows.h"
#include "frmListPrevPatients.h"
#include "frmPatientList.h"
#include "frmSearch.h"
#include "frmSearchRadTech.h"

void registerLookupsWindows()
{
    Windows::add<frmListPrevPatients>(QStringLiteral("frmListPrevPatients"));
    Windows::add<frmPatientList>(QStringLiteral("frmPatientList"));
    installRadioSearch();
    Windows::add<frmSearch>(QStringLiteral("frmSearch"));
    Windows::add<frmSearchRadTech>(QStringLiteral("frmSearchRadTech"));
    Windows::add<frmSearchRadTechRMaster>(QStringLiteral("frmSearchRadTechRMaster"));
}
