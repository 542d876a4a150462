#include "frmFilmsUsedEntry.h"

#include "ActivityLog.h"
#include "Departments.h"
#include "FilmCountGrid.h"
#include "Globals.h"
#include "RadError.h"
#include "SqlConnection.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int UsedColumn = 2;
}

frmFilmsUsedEntry::frmFilmsUsedEntry(QWidget *parent)
    : FilmRequestWindow(parent, QStringLiteral("frmFilmsUsedEntry"), QStringLiteral("Films Used Editing"),
        QStringLiteral("Films Used Editing"), QStringLiteral("Exit Films Used Entry Form; "))
{
    m_fileInfo->addWidget(new QLabel(QStringLiteral("Reference #")), 0, 3);
    auto *ref = new QLabel(QStringLiteral("99999"));
    ref->setObjectName(QStringLiteral("lblChargeslip"));
    m_fileInfo->addWidget(ref, 1, 3);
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
    cmdSave()->setEnabled(false);
    if (Requestnum.trimmed().isEmpty())
        return;
    try {
        const Rows r = CurrentConnection().callProc(
            QStringLiteral("RADIOLOGY..spRadio_LoadRequest"), { g.gSectionGType, Requestnum.trimmed() });
        if (showRequest(r)) {
            for (int row = 1; row <= grid()->gridLayout().rows(); ++row)
                grid()->setCell(row, UsedColumn, r.first(QStringLiteral("Film%1").arg(row)));
        }
        cmdSave()->setEnabled(!r.isEmpty() && !grid()->gridLayout().isEmpty());
    } catch (const RadError &e) {
        cmdSave()->setEnabled(false);
        showError(e.description());
    }
}

void frmFilmsUsedEntry::cmdSave_Click()
{
    if (!authorised())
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
    setFilms(counts);
    Valid = true;
    clsFunction::Update_LogFile(
        g.gLogUserCode, QStringLiteral("Click Save and Exit Films Used Entry Form; "));
    accept();
}
