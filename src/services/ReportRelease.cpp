/*
 * Marks a request as released in its department's result and request tables and in the shared
 * request table, and tells whether a result has a verifier. The table names come from the
 * department rows in tbRadiologyRevenues, so a result table named by the caller is first turned
 * into the codes of the departments that use it. MarkReleased then runs MarkReleasedIn for each of
 * those codes within one serialised call.
 */
#include "ReportRelease.h"

#include "Departments.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"

namespace {

// The departments whose result table the caller names; a name that is no section's result table
// names none.
QStringList departmentsOfResultTable(const SqlConnection &c, const QString &table)
{
    QStringList departments;
    if (!SqlConnection::isPlainIdentifier(table))
        return departments;
    const Rows tables
        = c.query(QStringLiteral("SELECT RevenueID, resultTableName FROM RADIOLOGY.tbRadiologyRevenues"));
    // Departments can share a result table, so every matching code is collected, whatever the case
    // of the name.
    for (int i = 0; i < tables.count(); ++i) {
        if (tables.text(i, u"resultTableName").compare(table, Qt::CaseInsensitive) == 0)
            departments << tables.text(i, u"RevenueID").trimmed();
    }
    return departments;
}

} // namespace

namespace StoredProcs {

// Writes value as given and leaves errors to the caller, where MarkReleased may show them instead.
void MarkReleasedIn(const SqlConnection &c, const QString &requestNum, const QString &hospNum,
    const QString &revenueId, const QString &value)
{
    const Rows tables = c.query(QStringLiteral("SELECT RequestTableName, resultTableName FROM "
                                               "RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?"),
        { revenueId.trimmed() });
    if (tables.isEmpty())
        throw DbError(QStringLiteral("No department has the code '%1'.").arg(revenueId.trimmed()));
    // A table name cannot be a bound parameter and goes into the SQL text, so both names are
    // checked before the first update.
    const QString resultTable = ModFunc::CheckedTableName(tables.text(0, u"resultTableName"));
    const QString requestTable = ModFunc::CheckedTableName(tables.text(0, u"RequestTableName"));
    // Request numbers are numbers; text that is none matches no request.
    bool isNumber = false;
    const qlonglong number = requestNum.trimmed().toLongLong(&isNumber);
    const QVariantList keys { value, isNumber ? QVariant(number) : QVariant(), hospNum.trimmed() };
    c.serialised([&] {
        for (const QString &table : { resultTable, requestTable })
            c.execute(
                QStringLiteral("UPDATE RADIOLOGY.%1 SET isReleased = ? WHERE RequestNum = ? AND HospNum = ?")
                    .arg(table),
                keys);
        // This table is not chosen by department, so the code must narrow the update; otherwise
        // the same request's rows for other departments would change too.
        c.execute(
            QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET isReleased = ? WHERE RequestNum = ? "
                           "AND HospNum = ? AND RevenueID = ?"),
            keys + QVariantList { revenueId.trimmed() });
    });
}

// A request without a row, or with a blank VerifyByID, counts as not verified; only the first row
// is read.
bool IsResultVerifiedIn(
    const SqlConnection &c, const QString &requestNum, const QString &hospNum, const QString &resultTable)
{
    if (departmentsOfResultTable(c, resultTable).isEmpty())
        throw DbError(resultTable + QStringLiteral(" is no result table."));
    bool isNumber = false;
    const qlonglong number = requestNum.trimmed().toLongLong(&isNumber);
    const Rows rows
        = c.query(QStringLiteral("SELECT VerifyByID FROM RADIOLOGY.%1 WHERE RequestNum = ? AND HospNum = ?")
                      .arg(ModFunc::CheckedTableName(resultTable)),
            { isNumber ? QVariant(number) : QVariant(), hospNum.trimmed() });
    return !rows.isEmpty() && !rows.text(0, u"VerifyByID").trimmed().isEmpty();
}

void MarkReleased(
    const SqlConnection &c, const QString &requestNum, const QString &hospNum, const QString &resultTable)
{
    try {
        const QStringList departments = departmentsOfResultTable(c, resultTable);
        if (departments.isEmpty())
            throw DbError(resultTable + QStringLiteral(" is no result table."));
        // The outer call groups all departments, and the one in MarkReleasedIn nests inside it.
        c.serialised([&] {
            for (const QString &revenueId : departments)
                MarkReleasedIn(c, requestNum, hospNum, revenueId, QStringLiteral("1"));
        });
    } catch (const RadError &e) {
        // Inside a caller's unit of work the failure ends it: what it writes with the mark (the
        // release's audit row) is stored with it or not at all, and the caller tells it once.
        if (c.transactionDepth() > 0)
            throw;
        // With no transaction open, the failure ends here: the user sees it and the method returns
        // normally.
        Ui::MsgBox(NotReleasedText(e), Ui::Information, Ui::appTitle());
    }
}

// Gives a caller that receives the rethrown error the same wording as the message box above.
QString NotReleasedText(const RadError &error)
{
    return QStringLiteral("unable to update as isReleased.\n\n") + error.description();
}

} // namespace StoredProcs
