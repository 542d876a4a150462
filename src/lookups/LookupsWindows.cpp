#include "LookupsWindows.h"

#include "RadioSearchDb.h"
#include "Windows.h"
#include "frmListPrevPatients.h"
#include "frmPatientList.h"

void registerLookupsWindows()
{
    Windows::add<frmListPrevPatients>(QStringLiteral("frmListPrevPatients"));
    Windows::add<frmPatientList>(QStringLiteral("frmPatientList"));
    installRadioSearch();
}
