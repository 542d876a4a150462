#include "Procedures.h"

// Generated from the file names of procs/<database>/: the declarations of the groups and
// PROCEDURE_GROUPS, the calls that register them.
#include "ProcedureGroupList.inc"

namespace HospitalDb::Procs {

void registerAll()
{
    PROCEDURE_GROUPS
}

} // namespace HospitalDb::Procs
