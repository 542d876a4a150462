#include "DemoRoads.h"

#include "DemoAccounts.h"
#include "DemoCorrections.h"
#include "DemoFilms.h"
#include "DemoImageArchive.h"
#include "DemoResultEntry.h"
#include "DemoWard.h"
#include "SqlConnection.h"
#include "Vb.h"

#include <QDateTime>

namespace HospitalDb {

namespace {
// The patients of the demo's waiting requests, so that a verified result of theirs can be e-mailed.
void loadEmailAddresses(const SqlConnection &c)
{
    const char *const addresses[][2] = {
        { "0000201", "romeo.bautista@example.com" },
        { "0000202", "carmen.villanueva@example.com" },
        { "0000203", "paolo.garcia.family@example.com" },
        { "0000205", "benigno.aquino@example.com" },
    };
    for (const auto &a : addresses)
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbDAVPatientEmailAddresses (HospNum, EmailAddress, "
                                 "SortOrder) VALUES (?, ?, 0)"),
            { QLatin1String(a[0]), QLatin1String(a[1]) });
}

// The X-ray slips of the admission under cash basis for X-ray, charged once paid at the cashier
// on the two days since she came in: her ledger lists them and her slips have duplicates.
void loadCashBasisSlips(const SqlConnection &c)
{
    const QString admission = QStringLiteral("240012");
    const QString xray = QStringLiteral("XR");
    const QDate today = c.serverNow().date();
    loadDemoFee(c, QStringLiteral("XDEMO-0904"), admission, QStringLiteral("I"), xray,
        QStringLiteral("XR-CHEST-PA"), 350, 300, Vb::FormatIso(QDateTime(today.addDays(-2), QTime(16, 0))));
    loadDemoFee(c, QStringLiteral("XDEMO-0905"), admission, QStringLiteral("I"), xray,
        QStringLiteral("XR-SKULL-AP"), 520, 300, Vb::FormatIso(QDateTime(today.addDays(-1), QTime(10, 30))));
}
} // namespace

void loadDemoRoads(const SqlConnection &c)
{
    const QString setting
        = QStringLiteral("UPDATE RADIOLOGY.tbrissettings SET SettingValue = ? WHERE SettingID = ?");
    c.execute(setting, { QStringLiteral("1"), 2 }); // e-mail results
    c.execute(setting, { QStringLiteral("1"), 4 }); // the in-patient window's e-mail details button
    c.execute(setting, { QStringLiteral("radiology@stbrendan.example"), 18 }); // e-mail sender
    c.execute(setting, { QStringLiteral("1"), 21 }); // results without an e-mail charge are e-mailed too
    loadEmailAddresses(c);
    // One client for all sections: the windows offer a button per section, so that a user of
    // several sections reaches each of them.
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET UnifiedSections = '1'"));
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET VerifyByPassword = '1' WHERE RevenueID = 'US'"));
    // An ultrasound exam that the program's own result entry writes.
    loadWaitingRequest(c, QStringLiteral("US"), QStringLiteral("US-WHOLE-AB"), QStringLiteral("0000205"),
        QStringLiteral("O24-0013B"));
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET VerifyByFingerPrint = '1' WHERE RevenueID = 'MR'"));
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET WalkIn = '1' WHERE RevenueID = 'XR'"));
    // The main window's Print Requests and Prepaid Requests buttons, for the demo's waiting slips.
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET AllowOPDRequest = '1', AllowPrepaidRequest = '1' "
                       "WHERE RevenueID = 'XR'"));
}

void loadDemoDay(const SqlConnection &c)
{
    loadResultEntryRequests(c);
    loadFilmsDemo(c);
    loadAccountsDemo(c);
    loadCorrectionsDemo(c);
    loadImageArchiveSettings(c);
    loadWardRequests(c);
    loadDemoRoads(c);
    loadCashBasisSlips(c);
}

} // namespace HospitalDb
