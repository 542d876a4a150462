#include "frmRequestFile.h"

#include "ColorScheme.h"
#include "Departments.h"
#include "Globals.h"
#include "Pickers.h"
#include "RowsModel.h"
#include "SqlConnection.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

frmRequestFile::frmRequestFile(QWidget *parent)
    : PickDialog(parent)
{
    setObjectName(QStringLiteral("frmRequestFile"));
    setWindowTitle(QStringLiteral("Requests File"));
    const PickList::PatientList list = PickList::makePatientList(
        this, QStringLiteral("Exams"), [this] { cmdSelect_Click(); }, [this] { cmdClose_Click(); });
    m_lblName = list.name;
    m_grdList = list.grid;
    m_cmdSelect = list.select;
}

// The patient's requests, the first batch as the window loads and the rest as the list scrolls; Select is
// offered only while there is a request to choose. Database errors reach the caller.
void frmRequestFile::Form_Load()
{
    Valid = false;
    if (ColorScheme::enabled())
        ColorScheme::paintBackground(this, ColorScheme::stored().back);
    m_lblName->setText(PatientName);
    PickList::fillInBatches(
        m_grdList, QStringLiteral("RADIOLOGY..spRadio_RequestFile"), { HospNum, G().gRevenueID });
    PickList::setColumnWidths(m_grdList, { 1100, 1500, 1500, 4000 });
    m_cmdSelect->setEnabled(RowsView::model(m_grdList)->rowCount() > 0);
}

void frmRequestFile::cmdSelect_Click()
{
    const RowsModel *model = RowsView::model(m_grdList);
    const int row = RowsView::currentRow(m_grdList);
    if (!m_cmdSelect->isEnabled() || row < 0)
        return;
    ResultCode = model->index(row, 0).data().toString();
    choose();
}
