#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

// Posting a manually issued OR number against a back-log cash assessment.
namespace HospitalDb::Procs {
namespace {

// Posts a manually issued OR number against a cash assessment that has none yet.
Rows backEntry(const SqlConnection &c, const QStringList &args)
{
    const QString refnum = key(args.at(0)).trimmed();
    const QString orNumber = args.at(1).trimmed();
    if (refnum.isEmpty() || orNumber.isEmpty())
        throw DbError(QStringLiteral("spRadio_BackEntry: reference number and OR number are required"));
    const Rows found
        = c.query(QStringLiteral("SELECT COALESCE(ORNumber, '') AS ORNumber FROM BILLING.tbCashAssessment "
                                 "WHERE refnum = ?"),
            { refnum });
    if (found.isEmpty())
        throw DbError(QStringLiteral("Reference number %1 is not in the cash assessment file").arg(refnum));
    for (int i = 0; i < found.count(); ++i) {
        const QString posted = found.text(i, u"ORNumber");
        if (!posted.isEmpty() && posted != orNumber)
            throw DbError(QStringLiteral("Reference number %1 is already posted with OR number %2")
                              .arg(refnum, posted));
    }
    c.execute(QStringLiteral("UPDATE BILLING.tbCashAssessment SET ORNumber = ? WHERE refnum = ?"),
        { orNumber, refnum });
    return {};
}

} // namespace

PROCEDURE_GROUP(radiology, BackLog)
{
    add(QStringLiteral("Radiology..spRadio_BackEntry"), 2, backEntry);
}

} // namespace HospitalDb::Procs
