/*
 * Ties each window class of the charging library to a text key through Windows::add, in one
 * function that a program calls to have them all registered. The class is passed as a template
 * argument, which is why the header of every window is included here.
 */
#include "ChargingWindows.h"

#include "Windows.h"
#include "frmAssess.h"
#include "frmAssessStatus.h"
#include "frmCashCommunication.h"
#include "frmCashList.h"
#include "frmCashPatient.h"
#include "frmCdfViewing.h"
#include "frmInPatient.h"
#include "frmOutPatient.h"
#include "frmPDAF.h"
#include "frmReceivableEntry.h"
#include "frmReceivableSearch.h"
#include "frmWalkIn.h"
#include "frmWalkInUpdate.h"

void registerChargingWindows()
{
    // Key and class name are spelt alike on each line. The compiler checks the class but not the
    // text, so a misspelt key still builds.
    Windows::add<frmOutPatient>(QStringLiteral("frmOutPatient"));
    Windows::add<frmInPatient>(QStringLiteral("frmInPatient"));
    Windows::add<frmCdfViewing>(QStringLiteral("frmCdfViewing"));
    Windows::add<frmPDAF>(QStringLiteral("frmPDAF"));
    Windows::add<frmAssess>(QStringLiteral("frmAssess"));
    Windows::add<frmAssessStatus>(QStringLiteral("frmAssessStatus"));
    Windows::add<frmCashCommunication>(QStringLiteral("frmCashCommunication"));
    Windows::add<frmWalkIn>(QStringLiteral("frmWalkIn"));
    Windows::add<frmWalkInUpdate>(QStringLiteral("frmWalkInUpdate"));
    Windows::add<frmCashList>(QStringLiteral("frmCashList"));
    Windows::add<frmCashPatient>(QStringLiteral("frmCashPatient"));
    Windows::add<frmReceivableSearch>(QStringLiteral("frmReceivableSearch"));
    Windows::add<frmReceivableEntry>(QStringLiteral("frmReceivableEntry"));
}
