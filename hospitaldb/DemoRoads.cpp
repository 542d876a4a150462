#include "DemoRoads.h"

#include "SqlConnection.h"

namespace HospitalDb {

void loadDemoRoads(const SqlConnection &c)
{
    const QString setting
        = QStringLiteral("UPDATE RADIOLOGY.tbrissettings SET SettingValue = ? WHERE SettingID = ?");
    c.execute(setting, { QStringLiteral("1"), 2 }); // e-mail results
    c.execute(setting, { QStringLiteral("1"), 4 }); // the in-patient window's e-mail details button
    c.execute(setting, { QStringLiteral("radiology@stbrendan.example"), 18 }); // e-mail sender
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET VerifyByPassword = '1' WHERE RevenueID = 'US'"));
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET WalkIn = '1' WHERE RevenueID = 'XR'"));
}

} // namespace HospitalDb
