#include "SchemaSteps.h"

namespace HospitalDb::SchemaSteps {

// Another branch's step of this version takes its place when the branches are merged.
void V0023_placeholder(const SqlConnection &) { }

} // namespace HospitalDb::SchemaSteps
