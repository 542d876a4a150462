#include "SchemaSteps.h"

namespace HospitalDb::SchemaSteps {

// Held for a step being written on another branch; the merge replaces this file with it.
void V0010_reserved(const SqlConnection &) { }

} // namespace HospitalDb::SchemaSteps
