/*
 * Corrects the used-film counts of one request on top of FilmRequestWindow, which supplies the
 * grid, loading, checks and result fields. Form_Load must lay out the grid before the stored
 * counts go into it. Save then checks, writes and only afterwards hands the counts back.
 */
#include "frmFilmsUsedEntry.h"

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
// The same column is loaded, checked and saved, so it must match the layout from
// FilmGridLayout::filmsUsed.
constexpr int UsedColumn = 2;
}

frmFilmsUsedEntry::frmFilmsUsedEntry(QWidget *parent)
    : FilmRequestWindow(parent, QStringLiteral("frmFilmsUsedEntry"), QStringLiteral("Films Used Editing"),
        QStringLiteral("Films Used Editing"), QStringLiteral("Exit Films Used Entry Form; "))
{
    addReference("lblChargeslip");
    connect(cmdSave(), &QPushButton::clicked, this, [this] { cmdSave_Click(); });
}

// The stored counts are shown at every site, so that a correction starts from what is recorded
// and only what the user changes reaches the film stock.
void frmFilmsUsedEntry::Form_Load()
{
    const Globals &g = G();
    PickList::applyColourScheme(this, m_band);
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Open Films Used Entry Form; "));
    grid()->applyLayout(FilmGridLayout::filmsUsed(g.gSiteCode, g.gSectionForm));
    // Save needs both a successful load and at least one film row. The load stands first in the
    // condition, so it runs even when the layout is empty.
    cmdSave()->setEnabled(
        showStoredCounts(QStringLiteral("RADIOLOGY..spRadio_LoadRequest"), QStringLiteral("Film"), UsedColumn)
        && !grid()->gridLayout().isEmpty());
    keepShownCounts(UsedColumn);
}

void frmFilmsUsedEntry::cmdSave_Click()
{
    // The counts are checked first, so nobody is asked to authorise counts that are then refused.
    if (countRefused({ UsedColumn }) || !authorised())
        return;
    const Globals &g = G();
    const FilmCounts::Counts counts = grid()->counts(UsedColumn);
    try {
        FilmRecords::saveUsed(CurrentConnection(),
            { g.gSectionGType, g.gRevenueID, shownRequest(), grid()->gridLayout().codes, counts,
                g.gSiteCode == FilmGridLayout::StockSite, ActivityLog::ActingEmployee() });
    } catch (const RadError &e) {
        showError(e.description());
        return;
    }
    // Reached only after the write succeeded, so a failed save leaves the caller's film counts
    // untouched.
    setFilms(counts);
    Valid = true;
    clsFunction::Update_LogFile(
        g.gLogUserCode, QStringLiteral("Click Save and Exit Films Used Entry Form; "));
    Ui::MsgBox(QStringLiteral("Data successfully saved."), Ui::Information, QStringLiteral("Save"));
    accept();
}
