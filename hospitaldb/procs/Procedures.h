#pragma once

#include "ProcRegistry.h"

#include <QString>

// Registration of the hospital database's procedures and functions, one group per file.
namespace HospitalDb::Procs {
void registerSetupProcedures(); // department settings row, workstation registration
void registerActivityLogProcedures(); // log-in rows, trail remarks, audit rows
void registerLookupProcedures(); // holidays, background picture, names, patients, slips
void registerServiceProcedures(); // verification state of a request's result
void registerPollingProcedures(); // waiting work the main window announces
void registerVerificationProcedures(); // password checks, program access settings
void registerUserProcedures(); // employee search, user rights, user logs, back-log posting
void registerLookupProcedures2(); // exam, patient-class, account and fee lookups of the charging windows
void registerPickerProcedures(); // request and result pick lists, repeated ward orders
void registerPatientSearchProcedures(); // earlier patients of a department, by number or name

// Registers a procedure whose arguments all arrive as text: a missing or null argument is
// empty text, never a database null.
inline void add(const QString &name, int argumentCount, const ProcRegistry::Procedure &procedure)
{
    ProcRegistry::add(name, argumentCount, [procedure](const SqlConnection &c, QStringList args) {
        for (QString &a : args) {
            if (a.isNull())
                a = QLatin1String("");
        }
        return procedure(c, args);
    });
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
