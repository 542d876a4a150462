#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"
#include "Vb.h"

#include <QLocale>

// Log-in rows and the trail remarks appended to them.
namespace HospitalDb::Procs {
namespace {

// The workstation sends its log-in time in its regional form; it is stored as ISO text. A time
// that cannot be read is replaced by the server's.
QString logInDate(const SqlConnection &c, const QString &text)
{
    const QString trimmed = text.trimmed();
    const QLocale locale = QLocale::c();
    for (const QString &format :
        { QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"),
            QStringLiteral("M/d/yyyy h:mm:ss AP"), QStringLiteral("M/d/yyyy H:mm:ss"),
            QStringLiteral("M/d/yyyy h:mm AP"), QStringLiteral("M/d/yyyy H:mm") }) {
        const QDateTime value = locale.toDateTime(trimmed, format);
        if (value.isValid())
            return Vb::FormatIso(value);
    }
    return serverNowText(c);
}

// Opens a log-in row. The sequence number is the database's own, so two workstations logging
// in at once never share one; the number the caller passes is not used.
Rows userLogin(const SqlConnection &c, const QStringList &args)
{
    return c.query(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadiology_UserLogin (EmployeeID, LogInDate, Remarks, "
                       "LogInfo) VALUES (?, ?, ?, ?) RETURNING LogSequence"),
        { key(args.at(1)), logInDate(c, args.at(3)), args.at(2), args.at(4) });
}

// The row a session writes to: the one its log-in was given, while it is open and the
// employee's. A caller that names no row (one that passes the employee alone) gets the
// employee's newest open row: a row an earlier session left open keeps its own trail.
QString sessionRow(const QString &employee, const QString &row, QVariantList &binds)
{
    if (row.trimmed().isEmpty()) {
        binds << key(employee);
        return QStringLiteral("WHERE LogSequence = (SELECT MAX(LogSequence) FROM "
                              "RADIOLOGY.tbRadiology_UserLogin WHERE EmployeeID = ? AND LogOutDate IS NULL)");
    }
    binds << row.trimmed().toLongLong() << key(employee);
    return QStringLiteral("WHERE LogSequence = ? AND EmployeeID = ? AND LogOutDate IS NULL");
}

// Arguments: the employee, and the session's row.
Rows userLogout(const SqlConnection &c, const QStringList &args)
{
    QVariantList binds { serverNowText(c) };
    const QString row = sessionRow(args.at(0), args.at(1), binds);
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadiology_UserLogin SET LogOutDate = ? ") + row, binds);
    return {};
}

// Appends in one statement, so entries written at the same moment both stay. Arguments: the
// employee, the remark, and the session's row.
Rows appendRemarks(const SqlConnection &c, const QStringList &args)
{
    QVariantList binds { args.at(1) };
    const QString row = sessionRow(args.at(0), args.at(2), binds);
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiology_UserLogin SET Remarks = COALESCE(Remarks, '') || ? ")
            + row,
        binds);
    return {};
}

} // namespace

PROCEDURE_GROUP(radiology, ActivityLog)
{
    add(QStringLiteral("Radiology..SP_Radiology_UserLogin"), 5, userLogin);
    add(QStringLiteral("Radiology..SP_Radiology_UserLogin_Update"), 2, userLogout);
    // One UPDATE that appends to the row it changes: atomic without a serializable transaction.
    add(QStringLiteral("Radiology..sp_Radio_UpdateLogRemarks"), 3, appendRemarks,
        ProcRegistry::Access::SingleStatement);
}

} // namespace HospitalDb::Procs
