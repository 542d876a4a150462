/*
 * Enters the security windows in the window registry, each under its class name. Most need only
 * their type; two bring their own pair of functions, one to create the window and one to prepare
 * it.
 */
#include "SecurityWindows.h"

#include "Windows.h"
#include "frmAccess.h"
#include "frmDeletePassword.h"
#include "frmFingerPrintScan.h"
#include "frmProgSettings.h"
#include "frmRegFingerPrint.h"
#include "frmUserLogs.h"
#include "frmUserRights.h"

#include <QLabel>

void registerSecurityWindows()
{
    Windows::add(QStringLiteral("frmUserRights"),
        { [](QWidget *parent) { return new frmUserRights(parent); },
            [](QWidget *window) { return static_cast<frmUserRights *>(window)->loadForShow(); } });
    Windows::add<frmFingerPrintScan>(QStringLiteral("frmFingerPrintScan"));
    Windows::add<frmUserLogs>(QStringLiteral("frmUserLogs"));
    Windows::add<frmRegFingerPrint>(QStringLiteral("frmRegFingerPrint"));
    Windows::add<frmProgSettings>(QStringLiteral("frmProgSettings"));
    Windows::add<frmAccess>(QStringLiteral("frmAccess"));
    Windows::add(QStringLiteral("frmDeletePassword"),
        { [](QWidget *parent) { return new frmDeletePassword(parent); },
            [](QWidget *window) {
                auto *dialog = static_cast<frmDeletePassword *>(window);
                dialog->Form_Load();
                // This has to follow Form_Load, which writes the standard prompt into the same
                // label and would overwrite the opener's text.
                if (!dialog->Remarks.isEmpty())
                    dialog->lblRemarks()->setText(dialog->Remarks);
                return true;
            } });
}
