#include "Procedures.h"

#include "SqlConnection.h"
#include "Vb.h"

#include <QLocale>

namespace HospitalDb::Procs {
namespace {

QString serverNowText(const SqlConnection &c)
{
    return Vb::FormatIso(c.serverNow());
}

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

Rows userLogout(const SqlConnection &c, const QStringList &args)
{
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadiology_UserLogin SET LogOutDate = ? "
                             "WHERE EmployeeID = ? AND LogOutDate IS NULL"),
        { serverNowText(c), key(args.at(0)) });
    return {};
}

// Appends in one statement, so entries from two workstations of the same employee both stay.
Rows appendRemarks(const SqlConnection &c, const QStringList &args)
{
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiology_UserLogin SET Remarks = COALESCE(Remarks, '') || ? "
                       "WHERE EmployeeID = ? AND LogOutDate IS NULL"),
        { args.at(1), key(args.at(0)) });
    return {};
}

Rows logUserUpdate(const SqlConnection &c, const QStringList &args)
{
    c.execute(
        QStringLiteral("INSERT INTO BUILD_FILE.tbBuildUserUpdateLog (EmployeeID, Form, Activity, LogDate) "
                       "VALUES (?, ?, ?, ?)"),
        { key(args.at(0)), args.at(1), args.at(2), serverNowText(c) });
    return {};
}

} // namespace

void registerActivityLogProcedures()
{
    add(QStringLiteral("Radiology..SP_Radiology_UserLogin"), 5, userLogin);
    add(QStringLiteral("Radiology..SP_Radiology_UserLogin_Update"), 1, userLogout);
    // One UPDATE that appends to the row it changes: atomic without a serializable transaction.
    ProcRegistry::add(QStringLiteral("Radiology..sp_Radio_UpdateLogRemarks"), 2, appendRemarks,
        ProcRegistry::Access::SingleStatement);
    add(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"), 3, logUserUpdate);
}

} // namespace HospitalDb::Procs
