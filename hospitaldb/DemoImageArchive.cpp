#include "DemoImageArchive.h"

#include "SqlConnection.h"

namespace HospitalDb {

void loadImageArchiveSettings(const SqlConnection &c)
{
    const QString insert
        = QStringLiteral("INSERT INTO RADIOLOGY.tbRadioSecuritySettings (SettingName, SettingValue) "
                         "VALUES (?, ?) ON CONFLICT (SettingName) DO NOTHING");
    c.execute(insert,
        { QStringLiteral("PacsViewerAddress"),
            QStringLiteral("https://pacs.example.org/viewer?accession={RequestNum}&study={StudyUID}") });
    // The word the demo archive knows; a site keeps its own archive's word here.
    c.execute(insert, { QStringLiteral("PacsLogInWord"), QStringLiteral("mirun") });
}

} // namespace HospitalDb
