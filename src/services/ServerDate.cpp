/*
 * Reads the database server's clock through GetServerDate alone, on which both the text form and
 * the copy kept in gServerDateTime are built.
 */
#include "ServerDate.h"

#include "Globals.h"

#include "Departments.h"
#include "SqlConnection.h"
#include "Vb.h"

namespace StoredProcs {

QDateTime GetServerDate()
{
    return CurrentConnection().serverNow();
}

QString GetServerDateText()
{
    return Vb::FormatMDY(GetServerDate().date());
}

} // namespace StoredProcs

namespace ModFunc {

QDateTime GetServerDateTime()
{
    G().gServerDateTime = StoredProcs::GetServerDate();
    return G().gServerDateTime;
}

} // namespace ModFunc
