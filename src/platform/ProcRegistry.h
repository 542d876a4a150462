#pragma once

#include "Rows.h"

#include <QStringList>
#include <functional>
#include <utility>

class SqlConnection;

// The calls of a procedure that reads or writes by its mode which only read: those whose argument
// `argument` (counted from 0; blanks around it do not count, and a missing one is empty) is one of
// `modes`. Such a call runs as a procedure that only reads does, every other one as the
// procedure's access says.
struct ProcReadModes
{
    int argument = 0;
    QStringList modes;
};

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
    using ReadModes = ProcReadModes;

    static void add(const QString &qualifiedName, int argumentCount, Procedure procedure,
        Access access = Access::ReadWrite, const ReadModes &readModes = {});
    static bool contains(const QString &qualifiedName);
    // How the call of `qualifiedName` with `args` touches the database. Throws DbError for an
    // unknown name.
    static Access access(const QString &qualifiedName, const QStringList &args);
    // The calls that only read, by the name each procedure was registered under: for a ReadOnly
    // procedure one without arguments, for one with read modes one per mode (the mode and the
    // empty arguments before it), none for the others.
    static QList<std::pair<QString, QStringList>> readingCalls();
    // Throws DbError for an unknown name or too many arguments. Does not open a transaction.
    static Rows call(const SqlConnection &c, const QString &qualifiedName, QStringList args);

    // "Radiology..Sp_RadioSetup" -> "radiology.sp_radiosetup"
    static QString normalisedName(const QString &name);
};
