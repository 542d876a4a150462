/*
 * Lets the user pick one row from a patient's list and hands back the text of its first column.
 * PatientName and HospNum must be set before Form_Load, which fills the grid. Afterwards Valid
 * tells whether a choice was made, and only then does ResultCode belong to this run.
 */
#include "frmRequestFile.h"

#include "Departments.h"
#include "Globals.h"
#include "Pickers.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

frmRequestFile::frmRequestFile(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRequestFile"));
    // Created without a parent; adding it to the dialog's layout below gives it one, and with it
    // an owner.
    m_lblName = new QLabel;
    m_lblName->setObjectName(QStringLiteral("lblName"));
    m_grdList = PickList::makeGrid(this);
    auto *cmdSelect = PickList::makeButton(QStringLiteral("Select"), "cmdSelect");
    auto *cmdClose = PickList::makeButton(QStringLiteral("Close"), "cmdClose");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lblName);
    layout->addWidget(m_grdList);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    resize(600, 400);

    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    PickList::onChoose(m_grdList, this, [this] { cmdSelect_Click(); });
}

void frmRequestFile::Form_Load()
{
    // Reset first so that a choice from an earlier run cannot linger if the dialog is dismissed
    // without either button.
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
    const int row = m_grdList->currentRow();
    // With no current row the index is -1, and a cell never filled has no item; in both cases the
    // dialog stays open.
    if (row < 0 || row >= m_grdList->rowCount() || !m_grdList->item(row, 0))
        return;
    // Both results are stored before accept() ends the dialog, so they are ready when the caller
    // resumes.
    ResultCode = m_grdList->item(row, 0)->text().trimmed();
    Valid = true;
    accept();
}

void frmRequestFile::cmdClose_Click()
{
    // ResultCode keeps its old text here, so Valid has to be tested first.
    Valid = false;
    reject();
}
