#include "ReportRelease.h"

#include "Departments.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"

namespace {

// The table name comes from the caller; only a result table of a section goes into SQL.
bool isResultTable(const SqlConnection &c, const QString &table)
{
    if (!SqlConnection::isPlainIdentifier(table))
        return false;
    const Rows tables = c.query(QStringLiteral("SELECT resultTableName FROM RADIOLOGY.tbRadiologyRevenues"));
    for (int i = 0; i < tables.count(); ++i) {
        if (tables.text(i, u"resultTableName").compare(table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

namespace StoredProcs {

void MarkReleased(const QString &requestNum, const QString &hospNum, const QString &resultTable)
{
    try {
        const SqlConnection &c = CurrentConnection();
        if (!isResultTable(c, resultTable))
            throw DbError(resultTable + QStringLiteral(" is no result table."));
        // Request numbers are numbers; text that is none matches no request.
        bool isNumber = false;
        const qlonglong number = requestNum.trimmed().toLongLong(&isNumber);
        c.execute(QStringLiteral("UPDATE RADIOLOGY.") + resultTable
                + QStringLiteral(" SET isReleased = '1' WHERE RequestNum = ? AND HospNum = ?"),
            { isNumber ? QVariant(number) : QVariant(), hospNum });
    } catch (const RadError &) {
        Ui::MsgBox(QStringLiteral("unable to update as isReleased."), Ui::Information, Ui::appTitle());
    }
}

} // namespace StoredProcs
