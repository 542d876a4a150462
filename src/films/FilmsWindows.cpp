#include "FilmsWindows.h"

#include "Windows.h"
#include "frmFilms.h"

void registerFilmsWindows()
{
    Windows::add<frmFilms>(QStringLiteral("frmFilms"));
}
