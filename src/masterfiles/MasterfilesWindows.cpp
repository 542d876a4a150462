#include "MasterfilesWindows.h"

#include "Windows.h"
#include "frmBuildFormFormats.h"
#include "frmBuildTAT.h"
#include "frmDefaultRadio.h"
#include "frmExamBuild.h"
#include "frmRadiologist.h"
#include "frmRevenueSetting.h"
#include "frmSOP.h"
#include "frmSearchFormFormats.h"
#include "frmSetup.h"

void registerMasterfilesWindows()
{
    Windows::add<frmSetup>(QStringLiteral("frmSetup"));
    // Sections, default radiologist, doctor tags, turn-around times and result form formats.
    Windows::add<frmRevenueSetting>(QStringLiteral("frmRevenueSetting"));
    Windows::add<frmDefaultRadio>(QStringLiteral("frmDefaultRadio"));
    Windows::add<frmRadiologist>(QStringLiteral("frmRadiologist"));
    Windows::add<frmBuildTAT>(QStringLiteral("frmBuildTAT"));
    Windows::add<frmBuildFormFormats>(QStringLiteral("frmBuildFormFormats"));
    Windows::add<frmSearchFormFormats>(QStringLiteral("frmSearchFormFormats"));
    Windows::add<frmSOP>(QStringLiteral("frmSOP"));
    // The exam and charge master, with its rates, fees and supplies.
    Windows::add<frmExamBuild>(QStringLiteral("frmExamBuild"));
}
