#pragma once

#include "Rows.h"

#include <QStringList>
#include <functional>

class SqlConnection;

// Stored procedures and functions of the hospital database are C++ functions registered here
// under the name the system calls them by. Names are compared without regard to case and with
// "DB..name", "DB.name" and "DB.dbo.name" taken as the same name. A call with fewer arguments
// than the procedure takes gets empty text for the missing trailing ones.
class ProcRegistry
{
public:
    using Procedure = std::function<Rows(const SqlConnection &, const QStringList &args)>;
    // How a procedure touches the database, which decides how SqlConnection::callProc runs it:
    // - ReadWrite: anything; one serialised transaction;
    // - SingleStatement: reads anything but writes with one statement only, which is atomic by
    //   itself (an UPDATE that computes the new value from the row it changes, an INSERT); needs
    //   no serializable transaction;
    // - ReadOnly: reads only; needs neither the write lock nor serializable isolation (on SQLite
    //   a write in it fails).
    enum class Access { ReadWrite, SingleStatement, ReadOnly };

    static void add(const QString &qualifiedName, int argumentCount, Procedure procedure,
        Access access = Access::ReadWrite);
    static bool contains(const QString &qualifiedName);
    // Throws DbError for an unknown name.
    static Access access(const QString &qualifiedName);
    // Throws DbError for an unknown name or too many arguments. Does not open a transaction.
    static Rows call(const SqlConnection &c, const QString &qualifiedName, QStringList args);

    // "Radiology..Sp_RadioSetup" -> "radiology.sp_radiosetup"
    static QString normalisedName(const QString &name);
};
