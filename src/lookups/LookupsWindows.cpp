/*
 * Ties each window's text name to its class, so that code holding only the name can reach the
 * window. It is one function that keeps no state of its own, and the names are known only once it
 * has run.
 */
#include "LookupsWindows.h"

#include "RadioSearchDb.h"
#include "Windows.h"
#include "frmAdmittedER.h"
#include "frmListPrevPatients.h"
#include "frmPatientList.h"
#include "frmPatientListOPD.h"
#include "frmRegisteredOPD.h"
#include "frmRequestFile.h"
#include "frmRequestMaster.h"
#include "frmResultMaster.h"
#include "frmResultsFile.h"
#include "frmSearch.h"
#include "frmSearchPatient.h"
#include "frmSearchRadTech.h"

void registerLookupsWindows()
{
    // The compiler checks the class between the angle brackets but not the text beside it: a
    // misspelled name still builds, and the window is then registered under the wrong name.
    Windows::add<frmAdmittedER>(QStringLiteral("frmAdmittedER"));
    Windows::add<frmListPrevPatients>(QStringLiteral("frmListPrevPatients"));
    Windows::add<frmPatientList>(QStringLiteral("frmPatientList"));
    Windows::add<frmPatientListOPD>(QStringLiteral("frmPatientListOPD"));
    Windows::add<frmRegisteredOPD>(QStringLiteral("frmRegisteredOPD"));
    Windows::add<frmRequestFile>(QStringLiteral("frmRequestFile"));
    Windows::add<frmRequestMaster>(QStringLiteral("frmRequestMaster"));
    Windows::add<frmResultMaster>(QStringLiteral("frmResultMaster"));
    Windows::add<frmResultsFile>(QStringLiteral("frmResultsFile"));
    installRadioSearch();
    Windows::add<frmSearch>(QStringLiteral("frmSearch"));
    Windows::add<frmSearchPatient>(QStringLiteral("frmSearchPatient"));
    Windows::add<frmSearchRadTech>(QStringLiteral("frmSearchRadTech"));
    Windows::add<frmSearchRadTechRMaster>(QStringLiteral("frmSearchRadTechRMaster"));
}
