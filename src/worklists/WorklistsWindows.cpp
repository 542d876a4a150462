#include "WorklistsWindows.h"

#include "Windows.h"
#include "frmRequestNumEntry.h"
#include "frmRequestStatus.h"
#include "frmSearchRequest.h"

void registerWorklistsWindows()
{
    Windows::add<frmRequestStatus>(QStringLiteral("frmRequestStatus"));
    Windows::add<frmRequestNumEntry>(QStringLiteral("frmRequestNumEntry"));
    Windows::add<frmSearchRequest>(QStringLiteral("frmSearchRequest"));
}
