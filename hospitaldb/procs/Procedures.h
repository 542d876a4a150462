#pragma once

#include "ProcRegistry.h"

#include <QString>

// The hospital database's procedures and functions, registered by name. They live in
// procs/<database>/<Subject>.cpp, each file one group: PROCEDURE_GROUP(database, Subject) { add(…); }.
// The build finds the groups by their file names, so a new file needs no list edited.
namespace HospitalDb::Procs {

#define PROCEDURE_GROUP(database, subject) void registerGroup_##database##_##subject()

// Registers every group. A name that two groups register is a programming fault (the later
// registration would silently win): registering it throws std::logic_error.
void registerAll();

// Records a name registered by the current registerAll; throws std::logic_error for a name
// already registered by it.
void claimName(const QString &name);

// Registers a procedure whose arguments all arrive as text: a missing or null argument is
// empty text, never a database null. A procedure that writes nothing at all (no log row, no
// counter) says so with ReadOnly; one that writes in some modes only names the modes that only
// read, so that those calls run as reads.
inline void add(const QString &name, int argumentCount, const ProcRegistry::Procedure &procedure,
    ProcRegistry::Access access = ProcRegistry::Access::ReadWrite,
    const ProcRegistry::ReadModes &readModes = {})
{
    claimName(name);
    ProcRegistry::add(
        name, argumentCount,
        [procedure](const SqlConnection &c, QStringList args) {
            for (QString &a : args) {
                if (a.isNull())
                    a = QLatin1String("");
            }
            return procedure(c, args);
        },
        access, readModes);
}

// A key argument as the server compares it: trailing blanks do not count.
inline QString key(const QString &argument)
{
    qsizetype end = argument.size();
    while (end > 0 && argument.at(end - 1).isSpace())
        --end;
    return argument.left(end);
}
} // namespace HospitalDb::Procs
