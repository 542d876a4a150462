#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// What the department's own master files keep besides the exams: the sections' start-up
// description, common flag and revenue location, each section's default radiologist, the
// turn-around-time targets of exams and the result form formats.
void V0011_departmentfiles(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString revenues = QStringLiteral("RADIOLOGY.tbRadiologyRevenues");
    for (const char *column : { "Description TEXT", "Common TEXT", "LocationID TEXT" })
        w.addColumn(revenues, QLatin1String(column));

    w.table(QStringLiteral("RADIOLOGY.tbRadDefaultRadiologist"),
        QStringLiteral("RevenueID TEXT NOT NULL, Code TEXT, LastName TEXT, FirstName TEXT, MiddleName TEXT"),
        QStringLiteral("RevenueID"));

    w.table(QStringLiteral("RADIOLOGY.tbBuildTAT"),
        QStringLiteral("revenueid TEXT NOT NULL, itemid TEXT NOT NULL, InHours TEXT, InMinutes TEXT, "
                       "OutHours TEXT, OutMinutes TEXT, Active TEXT, UpdatedBy TEXT, UpdatedOn TEXT"),
        QStringLiteral("revenueid, itemid"));

    // A format code is unique over the whole department: a code one section uses is refused
    // to the others.
    w.table(QStringLiteral("RADIOLOGY.tbRadioFormFormats"),
        QStringLiteral("FormType TEXT NOT NULL, FormDescription TEXT, Active TEXT, DepartmentID TEXT"),
        QStringLiteral("FormType"));
    w.index(QStringLiteral("RADIOLOGY.tbRadioFormFormats"), QStringLiteral("DepartmentID"));
}

} // namespace HospitalDb::SchemaSteps
