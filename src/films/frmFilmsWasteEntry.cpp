/*
 * Corrects the spoiled-film counts of one request, with FilmRequestWindow supplying the grid,
 * loading and checks. The layout is applied before the stored counts are shown, and the counts go
 * back to the caller only once they are saved.
 */
#include "frmFilmsWasteEntry.h"

#include "ActivityLog.h"
#include "Departments.h"
#include "FilmCountGrid.h"
#include "Globals.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// Loading, checking and saving all use this column, so it must match the layout from
// FilmGridLayout::filmsWasted.
constexpr int WastedColumn = 2;
}

frmFilmsWasteEntry::frmFilmsWasteEntry(QWidget *parent)
    : FilmRequestWindow(parent, QStringLiteral("frmFilmsWasteEntry"), QStringLiteral("Films Wasted Entry"),
        QStringLiteral("Films Wasted Entry"), QStringLiteral("Exit Films Waste Entry Form; "))
{
    addReference("lblChargeSlip");
    connect(cmdSave(), &QPushButton::clicked, this, [this] { cmdSave_Click(); });
}

void frmFilmsWasteEntry::Form_Load()
{
    const Globals &g = G();
    PickList::applyColourScheme(this, m_band);
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Open Films Waste Entry Form; "));
    grid()->applyLayout(FilmGridLayout::filmsWasted(g.gSiteCode));
    // Save stays disabled when the stored counts could not be shown, so an unloaded grid cannot
    // replace them.
    cmdSave()->setEnabled(showStoredCounts(
        QStringLiteral("RADIOLOGY..spRadio_LoadRequest_Waste"), QStringLiteral("FilmWaste"), WastedColumn));
    keepShownCounts(WastedColumn);
}

void frmFilmsWasteEntry::cmdSave_Click()
{
    // A refused count ends the save before any authorisation is asked for.
    if (countRefused({ WastedColumn }) || !authorised())
        return;
    const Globals &g = G();
    const FilmCounts::Counts counts = grid()->counts(WastedColumn);
    try {
        FilmRecords::saveSpoiled(CurrentConnection(),
            { g.gSectionGType, shownRequest(), grid()->gridLayout().codes, counts,
                g.gSiteCode == FilmGridLayout::StockSite, ActivityLog::ActingEmployee() });
    } catch (const RadError &e) {
        // The window stays open with the typed counts, and Valid is not set.
        showError(e.description());
        return;
    }
    setFilms(counts);
    Valid = true;
    clsFunction::Update_LogFile(
        g.gLogUserCode, QStringLiteral("Click Save and Exit Films Waste Entry Form; "));
    accept();
}
