#include "frmFilmsWasteEntry.h"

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
constexpr int WastedColumn = 2;
}

frmFilmsWasteEntry::frmFilmsWasteEntry(QWidget *parent)
    : FilmRequestWindow(parent, QStringLiteral("frmFilmsWasteEntry"), QStringLiteral("Films Wasted Entry"),
        QStringLiteral("Films Wasted Entry"), QStringLiteral("Exit Films Waste Entry Form; "))
{
    m_fileInfo->addWidget(new QLabel(QStringLiteral("Reference #")), 0, 3);
    auto *ref = new QLabel(QStringLiteral("99999"));
    ref->setObjectName(QStringLiteral("lblChargeSlip"));
    m_fileInfo->addWidget(ref, 1, 3);
    connect(cmdSave(), &QPushButton::clicked, this, [this] { cmdSave_Click(); });
}

void frmFilmsWasteEntry::Form_Load()
{
    const Globals &g = G();
    PickList::applyColourScheme(this, m_band);
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Open Films Waste Entry Form; "));
    grid()->applyLayout(FilmGridLayout::filmsWasted(g.gSiteCode));
    cmdSave()->setEnabled(false);
    if (Requestnum.trimmed().isEmpty())
        return;
    try {
        const Rows r = CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_LoadRequest_Waste"),
            { g.gSectionGType, Requestnum.trimmed() });
        if (showRequest(r)) {
            for (int row = 1; row <= grid()->gridLayout().rows(); ++row)
                grid()->setCell(row, WastedColumn, r.first(QStringLiteral("FilmWaste%1").arg(row)));
        }
        cmdSave()->setEnabled(!r.isEmpty());
    } catch (const RadError &e) {
        cmdSave()->setEnabled(false);
        showError(e.description());
    }
}

void frmFilmsWasteEntry::cmdSave_Click()
{
    if (!authorised())
        return;
    const Globals &g = G();
    const FilmCounts::Counts counts = grid()->counts(WastedColumn);
    try {
        FilmRecords::saveSpoiled(CurrentConnection(),
            { g.gSectionGType, shownRequest(), grid()->gridLayout().codes, counts,
                g.gSiteCode == FilmGridLayout::StockSite, ActivityLog::ActingEmployee() });
    } catch (const RadError &e) {
        showError(e.description());
        return;
    }
    setFilms(counts);
    Valid = true;
    clsFunction::Update_LogFile(
        g.gLogUserCode, QStringLiteral("Click Save and Exit Films Waste Entry Form; "));
    accept();
}
