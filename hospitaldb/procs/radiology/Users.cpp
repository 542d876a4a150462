#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"
#include "SqlText.h"

// Employee search, user rights and user logs.
namespace HospitalDb::Procs {
namespace {

// The employees whose code begins with the text or whose name holds it; with a department
// given, only those who belong to it.
Rows searchRadioUsers(const SqlConnection &c, const QStringList &args)
{
    const QString department = args.at(0).trimmed();
    const QString text = args.at(1).trimmed();
    return c.query(
        QStringLiteral(
            "SELECT a.EmployeeID AS EmployeeCode, a.EmployeeName, "
            "       CASE WHEN EXISTS (SELECT 1 FROM BUILD_FILE.tbCoDoctor d "
            "                          WHERE d.userid = a.EmployeeID AND d.Radiologist = 'Y') THEN "
            "'Radiologist' "
            "            WHEN a.SystemSettings = '1' THEN 'Administrator' ELSE 'Staff' END AS Position "
            "  FROM PASSWORD.tbUserAccount a "
            " WHERE (a.EmployeeID LIKE ? || '%' OR a.EmployeeName LIKE '%' || ? || '%') "
            "   AND (? = '' OR EXISTS (SELECT 1 FROM PASSWORD.tbPasswordMain p "
            "                            JOIN RADIOLOGY.tbRadiologyRevenues r ON r.DeptNum = "
            "p.OriginalDepartment "
            "                           WHERE p.EmployeeID = a.EmployeeID AND r.RevenueID = ?)) "
            " ORDER BY a.EmployeeName, a.EmployeeID"),
        { SqlText::likeLiteral(text), SqlText::likeLiteral(text), department, department });
}

Rows saveUserRights(const SqlConnection &c, const QStringList &args)
{
    const QString employee = key(args.at(0)).trimmed();
    if (employee.isEmpty())
        throw DbError(QStringLiteral("spRadio_SaveUserRights: no employee code given"));
    c.execute(QStringLiteral(
                  "INSERT INTO RADIOLOGY.tbRadioUserRights (EmployeeID, RadioSectionID, EmployeeRights) "
                  "VALUES (?, ?, ?) ON CONFLICT (EmployeeID) DO UPDATE "
                  "SET RadioSectionID = excluded.RadioSectionID, EmployeeRights = excluded.EmployeeRights"),
        { employee, args.at(2), args.at(1) });
    return {};
}

// Rebuilds the employee's dump rows: one per right number of the stored rights text.
Rows getSavedUserRights(const SqlConnection &c, const QStringList &args)
{
    const QString employee = key(args.at(0));
    c.execute(
        QStringLiteral("DELETE FROM RADIOLOGY.tbRadioDumpUserRights WHERE EmployeeID = ?"), { employee });
    const QString rights = c.scalar(QStringLiteral("SELECT EmployeeRights FROM RADIOLOGY.tbRadioUserRights "
                                                   "WHERE EmployeeID = ?"),
                                { employee })
                               .toString();
    QStringList numbers;
    for (const QString &piece : rights.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (!piece.trimmed().isEmpty())
            numbers << piece.trimmed();
    }
    // Many rows to a statement: each statement is a round trip to the server, and a log-in
    // rebuilds every right of the user.
    constexpr qsizetype RowsPerStatement = 200;
    for (qsizetype from = 0; from < numbers.size(); from += RowsPerStatement) {
        const QStringList part = numbers.mid(from, RowsPerStatement);
        QStringList rows;
        QVariantList binds;
        for (const QString &number : part) {
            rows << QStringLiteral("(?, ?)");
            binds << employee << number;
        }
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadioDumpUserRights (EmployeeID, RightsID) VALUES ")
                + rows.join(QStringLiteral(", ")),
            binds);
    }
    return {};
}

// Mode 1 lists the log-in rows of the users whose code begins with the text, within the dates;
// mode 2 returns the one row of the given key. The department narrows to its employees; the
// communication log is not kept in this database and lists nothing.
Rows searchUser(const SqlConnection &c, const QStringList &args)
{
    const QString mode = args.at(0).trimmed();
    const QString department = args.at(5).trimmed();
    QString sql = QStringLiteral(
        "SELECT l.LogSequence AS LogID, l.EmployeeID AS UserID, COALESCE(a.EmployeeName, '') AS UserName, "
        "       l.LogInDate, l.LogOutDate, l.Remarks AS Activities "
        "  FROM RADIOLOGY.tbRadiology_UserLogin l "
        "  LEFT JOIN PASSWORD.tbUserAccount a ON a.EmployeeID = l.EmployeeID "
        " WHERE l.EmployeeID LIKE ? || '%' "
        "   AND (? = '' OR substr(l.LogInDate, 1, 10) >= ?) AND (? = '' OR substr(l.LogInDate, 1, 10) <= ?) "
        "   AND (? = '' OR EXISTS (SELECT 1 FROM PASSWORD.tbPasswordMain p "
        "                            JOIN RADIOLOGY.tbRadiologyRevenues r ON r.DeptNum = "
        "p.OriginalDepartment "
        "                           WHERE p.EmployeeID = l.EmployeeID AND r.RevenueID = ?)) "
        "   AND ? <> 'COMMU_MOD' ");
    const QString from = isoDate(args.at(2));
    const QString to = isoDate(args.at(3));
    QVariantList binds { SqlText::likeLiteral(args.at(1).trimmed()), from, from, to, to, department,
        department, department };
    if (mode == QLatin1String("2")) {
        bool isNumber = false;
        const qlonglong sequence = args.at(4).trimmed().toLongLong(&isNumber);
        if (!isNumber)
            return Rows(QStringList { QStringLiteral("LogID") });
        sql += QStringLiteral("AND l.LogSequence = ? ");
        binds.append(sequence);
    }
    sql += QStringLiteral("ORDER BY l.LogInDate DESC, l.LogSequence DESC");
    return c.query(sql, binds);
}

} // namespace

PROCEDURE_GROUP(radiology, Users)
{
    add(QStringLiteral("RADIOLOGY..spRadio_SearcRadioUsers"), 2, searchRadioUsers,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_SaveUserRights"), 4, saveUserRights);
    add(QStringLiteral("RADIOLOGY..spRadio_GetSavedUserRights"), 1, getSavedUserRights);
    add(QStringLiteral("Radiology..sp_Radiology_Search_User"), 6, searchUser, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
