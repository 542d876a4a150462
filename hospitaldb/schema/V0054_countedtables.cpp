#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// What the last count of a large table saw ("DATABASE.table"): its highest row number and its
// rows. A session's look for tables grown past their statistics counts a table again only when
// the numbers given since leave room for that growth; kept in the database, so that every
// workstation and every later session starts from it.
void V0054_countedtables(const SqlConnection &c)
{
    SchemaWriter(c).table(QStringLiteral("RADIOLOGY.tbCountedTables"),
        QStringLiteral("TableName TEXT NOT NULL, HighestRow INTEGER NOT NULL, RowsCounted INTEGER NOT NULL"),
        QStringLiteral("TableName"));
}

} // namespace HospitalDb::SchemaSteps
