/*
 * Binds each scheduling window class to the text name by which Windows can open it, so this has to
 * run before one of them is asked for.
 */
#include "SchedulingWindows.h"

#include "Windows.h"
#include "frmAppointment.h"
#include "frmEditAppointment.h"
#include "frmReprint.h"
#include "frmRequestFormPackage.h"
#include "frmRequestPrinting.h"
#include "frmScheduling.h"
#include "frmSelectExam.h"

void registerSchedulingWindows()
{
    Windows::add<frmScheduling>(QStringLiteral("frmScheduling"));
    Windows::add<frmEditAppointment>(QStringLiteral("frmEditAppointment"));
    // The appointment list opens this window by exactly this text, so a new name must be changed
    // there too.
    Windows::add<frmAppointment>(QStringLiteral("frmAppointment"));
    Windows::add<frmRequestPrinting>(QStringLiteral("frmRequestPrinting"));
    Windows::add<frmRequestFormPackage>(QStringLiteral("frmRequestFormPackage"));
    Windows::add<frmReprint>(QStringLiteral("frmReprint"));
    Windows::add<frmSelectExam>(QStringLiteral("frmSelectExam"));
}
