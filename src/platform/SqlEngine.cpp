#include "SqlEngine.h"

#include <sqlite3.h>

namespace SqlEngine {

void configureAtStart()
{
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

} // namespace SqlEngine
