/*
 * Registers the eleven film windows under their class names, so that other code can refer to a
 * window by text instead of by its type.
 */
#include "FilmsWindows.h"

#include "Windows.h"
#include "frmBorrow.h"
#include "frmBorrowReport.h"
#include "frmBorrowedFilmStatus.h"
#include "frmBuildFilms.h"
#include "frmFilmInventory.h"
#include "frmFilmType.h"
#include "frmFilms.h"
#include "frmFilmsReleased.h"
#include "frmFilmsUsedEntry.h"
#include "frmFilmsWasteEntry.h"
#include "frmReturnReport.h"

// Must run before one of these windows is looked up by name. The compiler does not check the text
// against the class, so renaming a class means changing both here.
void registerFilmsWindows()
{
    Windows::add<frmFilms>(QStringLiteral("frmFilms"));
    Windows::add<frmFilmsUsedEntry>(QStringLiteral("frmFilmsUsedEntry"));
    Windows::add<frmFilmsWasteEntry>(QStringLiteral("frmFilmsWasteEntry"));
    Windows::add<frmFilmInventory>(QStringLiteral("frmFilmInventory"));
    Windows::add<frmFilmsReleased>(QStringLiteral("frmFilmsReleased"));
    Windows::add<frmBuildFilms>(QStringLiteral("frmBuildFilms"));
    Windows::add<frmFilmType>(QStringLiteral("frmFilmType"));
    Windows::add<frmBorrow>(QStringLiteral("frmBorrow"));
    Windows::add<frmBorrowedFilmStatus>(QStringLiteral("frmBorrowedFilmStatus"));
    Windows::add<frmBorrowReport>(QStringLiteral("frmBorrowReport"));
    Windows::add<frmReturnReport>(QStringLiteral("frmReturnReport"));
}
