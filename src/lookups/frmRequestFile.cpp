#include "frmRequestFile.h"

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

frmRequestFile::frmRequestFile(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRequestFile"));
    const PickList::PatientList list = PickList::makePatientList(
        this, [this] { cmdSelect_Click(); }, [this] { cmdClose_Click(); });
    m_lblName = list.name;
    m_grdList = list.grid;
}

void frmRequestFile::Form_Load()
{
    Valid = false;
    m_lblName->setText(PatientName);
    try {
        PickList::fill(m_grdList,
            CurrentConnection().callProc(
                QStringLiteral("RADIOLOGY..spRadio_RequestFile"), { HospNum, G().gRevenueID }));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

void frmRequestFile::cmdSelect_Click()
{
    const QString code = PickList::chosenCode(m_grdList);
    if (code.isEmpty())
        return;
    ResultCode = code;
    Valid = true;
    accept();
}

void frmRequestFile::cmdClose_Click()
{
    Valid = false;
    reject();
}
