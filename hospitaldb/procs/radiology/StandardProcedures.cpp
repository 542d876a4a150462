#include "Procedures.h"

#include "SqlConnection.h"
#include "SqlText.h"

// The department's standard operating procedures.
namespace HospitalDb::Procs {
namespace {

// Department, search text, mode. Mode "1": the department's procedures whose title or code holds
// the text, by title. Mode "2": the one procedure whose code is the text.
Rows loadSOP(const SqlConnection &c, const QStringList &args)
{
    const QString columns = QStringLiteral("SELECT SOPTitle, SOPCode, QPNumber, SOPDescription, Department "
                                           "FROM RADIOLOGY.tbRadioSOP WHERE RevenueID = ? AND ");
    if (args.at(2).trimmed() == QLatin1String("2"))
        return c.query(columns + QStringLiteral("SOPCode = ?"), { key(args.at(0)), key(args.at(1)) });
    const QString pattern = QLatin1Char('%') + SqlText::likeLiteral(args.at(1)) + QLatin1Char('%');
    return c.query(columns
            + QStringLiteral(
                "(SOPTitle LIKE ? ESCAPE '\\' OR SOPCode LIKE ? ESCAPE '\\') ORDER BY SOPTitle, SOPCode"),
        { key(args.at(0)), pattern, pattern });
}

} // namespace

PROCEDURE_GROUP(radiology, StandardProcedures)
{
    add(QStringLiteral("RADIOLOGY..spRadio_LoadSOP"), 3, loadSOP, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
