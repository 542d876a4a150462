#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"
#include "SqlText.h"

// Program access settings.
namespace HospitalDb::Procs {
namespace {

// The program access settings whose code or description holds the text; all of them for an
// empty text. The first column only keeps the grid's places.
Rows searchProgramAccess(const SqlConnection &c, const QStringList &args)
{
    return c.query(QStringLiteral("SELECT '' AS Mark, AccessCode, Description, Status FROM "
                                  "RADIOLOGY.tbRadioProgramAccess WHERE Description LIKE ? "
                                  "OR CAST(AccessCode AS VARCHAR(20)) = ? ORDER BY AccessCode"),
        { QStringLiteral("%") + SqlText::likeLiteral(args.at(0).trimmed()) + QStringLiteral("%"),
            args.at(0).trimmed() });
}

// Mode "A" adds a setting under a new code; mode "B" changes the setting with the code.
Rows saveProgramSettings(const SqlConnection &c, const QStringList &args)
{
    const QString status
        = args.at(3).trimmed() == QLatin1String("A") ? QStringLiteral("A") : QStringLiteral("I");
    if (args.at(0) == QLatin1String("A")) {
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadioProgramAccess (Description, Status) VALUES (?, ?)"),
            { args.at(2), status });
        return {};
    }
    bool number = false;
    const qlonglong code = args.at(1).trimmed().toLongLong(&number);
    if (args.at(0) != QLatin1String("B") || !number)
        throw DbError(QStringLiteral("Invalid program access setting."));
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioProgramAccess SET Description = ?, Status = ? "
                             "WHERE AccessCode = ?"),
        { args.at(2), status, code });
    return {};
}

} // namespace

PROCEDURE_GROUP(radiology, ProgramAccess)
{
    add(QStringLiteral("RADIOLOGY..spRadio_SearchProgramAccess"), 1, searchProgramAccess,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_SaveProgramSettings"), 4, saveProgramSettings);
}

} // namespace HospitalDb::Procs
