#include "frmResultsFile.h"

#include "Departments.h"
#include "Globals.h"
#include "Pickers.h"
#include "RadError.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

frmResultsFile::frmResultsFile(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmResultsFile"));
    const PickList::PatientList list = PickList::makePatientList(
        this, [this] { cmdSelect_Click(); }, [this] { cmdClose_Click(); });
    m_lblName = list.name;
    m_grdList = list.grid;
    m_cmdSelect = list.select;
}

// Select is offered only while there is a result to choose.
void frmResultsFile::Form_Load()
{
    Valid = false;
    m_lblName->setText(PatientName);
    try {
        PickList::fill(m_grdList,
            CurrentConnection().callProc(
                QStringLiteral("RADIOLOGY..spRadio_ResultFile"), { HospNum, G().gRevenueID, RadCode }));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
    m_cmdSelect->setEnabled(RowsView::model(m_grdList)->rowCount() > 0);
}

void frmResultsFile::cmdSelect_Click()
{
    const QString code = m_cmdSelect->isEnabled() ? PickList::chosenCode(m_grdList) : QString();
    if (code.isEmpty())
        return;
    ResultCode = code;
    Valid = true;
    accept();
}

void frmResultsFile::cmdClose_Click()
{
    Valid = false;
    reject();
}
