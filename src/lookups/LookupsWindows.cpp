#include "LookupsWindows.h"

#include "Windows.h"
#include "frmListPrevPatients.h"

void registerLookupsWindows()
{
    Windows::add<frmListPrevPatients>(QStringLiteral("frmListPrevPatients"));
}
