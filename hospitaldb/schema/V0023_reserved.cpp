#include "SchemaSteps.h"

#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// Held for the step another branch brings; changes nothing.
void V0023_reserved(const SqlConnection &) { }

} // namespace HospitalDb::SchemaSteps
