#include "WorklistsWindows.h"

#include "Windows.h"
#include "frmCancelResult.h"
#include "frmEMAIL.h"
#include "frmRequestNumEntry.h"
#include "frmRequestStatus.h"
#include "frmSearchRequest.h"
#include "frmStatusPatientList.h"

void registerWorklistsWindows()
{
    // One monitoring list: a second launch raises the open one instead of loading another.
    Windows::Registration monitoring;
    monitoring.make = [](QWidget *parent) -> QWidget * {
        if (frmStatusPatientList *open = frmStatusPatientList::instance())
            return open;
        return new frmStatusPatientList(parent);
    };
    monitoring.load = [](QWidget *window) {
        auto *list = static_cast<frmStatusPatientList *>(window);
        if (!list->isLoaded())
            list->Form_Load();
        list->raise();
        list->activateWindow();
        return true;
    };
    Windows::add(QStringLiteral("frmStatusPatientList"), std::move(monitoring));
    Windows::add<frmRequestStatus>(QStringLiteral("frmRequestStatus"));
    Windows::add<frmRequestNumEntry>(QStringLiteral("frmRequestNumEntry"));
    Windows::add<frmSearchRequest>(QStringLiteral("frmSearchRequest"));
    // Built and opened by name, though no operation of the program opens them.
    Windows::add<frmCancelResult>(QStringLiteral("frmCancelResult"));
    Windows::add<frmEMAIL>(QStringLiteral("frmEMAIL"));
}
