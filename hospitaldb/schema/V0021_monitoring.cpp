#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// What the monitoring list reads beside the requests: whether a request's images are in the
// image archive, whether it is a pre-employment examination, and the archive's own list of
// examinations with their image status and procedure date (YYYYMMDD...).
void V0021_monitoring(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.addColumn(QStringLiteral("RADIOLOGY.tbRadiologyRequests"), QStringLiteral("isImageAvailable TEXT"));
    w.addColumn(QStringLiteral("RADIOLOGY.tbRadiologyRequests"), QStringLiteral("isPeme TEXT"));
    w.table(QStringLiteral("RADIOLOGY.tbDAV_ExamList"),
        QStringLiteral("studyuid TEXT NOT NULL, imagestatus TEXT, procedure_date TEXT"),
        QStringLiteral("studyuid"));
}

} // namespace HospitalDb::SchemaSteps
