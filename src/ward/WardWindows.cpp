/*
 * Registers three window classes under the names by which Windows is asked to open them.
 */
#include "WardWindows.h"

#include "Windows.h"
#include "frmNursingRequest.h"
#include "frmOrderEntry.h"

void registerWardWindows()
{
    Windows::add<frmNursingRequest>(QStringLiteral("frmNursingRequest"));
    Windows::add<frmPHEntry>(QStringLiteral("frmPHEntry"));
    Windows::add<frmCSEntry>(QStringLiteral("frmCSEntry"));
}
