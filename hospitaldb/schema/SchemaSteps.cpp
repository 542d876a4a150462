#include "SchemaSteps.h"

// Generated from the file names of this folder: declarations of the steps and STEPS, the list.
#include "SchemaStepList.inc"

namespace HospitalDb::SchemaSteps {

const QList<Step> &all()
{
    static const QList<Step> list { SCHEMA_STEPS };
    return list;
}

} // namespace HospitalDb::SchemaSteps
