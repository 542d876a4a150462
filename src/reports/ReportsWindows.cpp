#include "ReportsWindows.h"

#include "Windows.h"
#include "frmCensus.h"
#include "frmDaily.h"
#include "frmDateRange.h"
#include "frmMammoRep.h"
#include "frmReportBrowser.h"

void registerReportsWindows()
{
    Windows::add<frmDateRange>(QStringLiteral("frmDateRange"));
    Windows::add<frmDaily>(QStringLiteral("frmDaily"));
    Windows::add<frmCensus>(QStringLiteral("frmCensus"));
    Windows::add<frmMammoRep>(QStringLiteral("frmMammoRep"));
    // One browser: Close hides it, and the next opening shows it as it was left; its close box
    // unloads it, and the next opening loads it afresh.
    Windows::Registration browser;
    browser.make = [](QWidget *parent) -> QWidget * {
        if (frmReportBrowser *open = frmReportBrowser::instance())
            return open;
        auto *made = new frmReportBrowser(parent);
        made->Form_Load();
        return made;
    };
    browser.load = [](QWidget *window) {
        window->raise();
        window->activateWindow();
        return true;
    };
    Windows::add(QStringLiteral("frmReportBrowser"), std::move(browser));
}
