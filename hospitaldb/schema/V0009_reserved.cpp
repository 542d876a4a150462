#include "SchemaSteps.h"

namespace HospitalDb::SchemaSteps {

// Version 9 is brought by the branch that adds the query indexes; this empty step only keeps
// the versions of this branch without a gap and goes when the two meet.
void V0009_reserved(const SqlConnection &) { }

} // namespace HospitalDb::SchemaSteps
