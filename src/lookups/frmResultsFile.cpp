#include "frmResultsFile.h"

#include "ColorScheme.h"
#include "Departments.h"
#include "Globals.h"
#include "Pickers.h"
#include "RowsModel.h"
#include "SqlConnection.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// The colours of a result's state (the eleventh column): 1 being written, 2 waiting for
// verification, 3 and over verified or released. A state that is no number leaves the row as it is.
RowsModel::RowColours stateColours(const Rows &rows, int row)
{
    bool number = false;
    const double state = rows.columns().size() > 10 ? rows.text(row, 10).trimmed().toDouble(&number) : 0;
    if (!number)
        return {};
    if (state >= 3)
        return { QColor(Qt::white), QColor(Qt::black) };
    if (state == 2)
        return { {}, QColor(255, 128, 0) };
    if (state == 1)
        return { {}, QColor(255, 224, 192) };
    return {};
}

} // namespace

frmResultsFile::frmResultsFile(QWidget *parent)
    : PickDialog(parent)
{
    setObjectName(QStringLiteral("frmResultsFile"));
    setWindowTitle(QStringLiteral("Results File"));
    const PickList::PatientList list = PickList::makePatientList(
        this, QStringLiteral("Exam List"), [this] { cmdSelect_Click(); }, [this] { cmdClose_Click(); });
    m_lblName = list.name;
    m_grdList = list.grid;
    m_cmdSelect = list.select;
    const PickList::Band band = PickList::makeBand(QStringLiteral("Patient`s Master File "));
    m_band = band.band;
    m_lblTitle = band.title;
    static_cast<QBoxLayout *>(layout())->insertWidget(0, m_band);
    RowsView::model(m_grdList)->setRowColours(stateColours);
}

// The patient's results, the first batch as the window loads and the rest as the list scrolls; Select is
// offered only while there is a result to choose. Database errors reach the caller.
void frmResultsFile::Form_Load()
{
    Valid = false;
    m_lblName->setText(PatientName);
    PickList::applyColourScheme(this, { m_band, m_lblTitle });
    PickList::fillInBatches(
        m_grdList, QStringLiteral("RADIOLOGY..spRadio_ResultFile"), { HospNum, G().gRevenueID, RadCode });
    // The second reader's columns mean nothing in ultrasound; the state is never shown.
    const bool ultrasound = G().gSectionForm == QLatin1String("ULTRA");
    PickList::setColumnWidths(m_grdList,
        { 1000, 1500, 1500, 4000, 950, ultrasound ? 0 : 950, ultrasound ? 0 : 3000, 950, 3000, 3000, 0, 3000,
            3000 });
    m_cmdSelect->setEnabled(RowsView::model(m_grdList)->rowCount() > 0);
}

void frmResultsFile::cmdSelect_Click()
{
    const RowsModel *model = RowsView::model(m_grdList);
    const int row = RowsView::currentRow(m_grdList);
    if (!m_cmdSelect->isEnabled() || row < 0)
        return;
    ResultCode = model->index(row, 0).data().toString();
    choose();
}
