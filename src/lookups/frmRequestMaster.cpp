#include "frmRequestMaster.h"

#include "Departments.h"
#include "ListWindows.h"
#include "Pickers.h"
#include "RadError.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {
const QString PlacementSection = QStringLiteral("frmRequestMaster");
}

frmRequestMaster::frmRequestMaster(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRequestMaster"));
    m_txtSearch = new QLineEdit;
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    m_txtSearch->setToolTip(QStringLiteral("LASTNAME, FIRSTNAME"));
    m_txtRadCode = new QLineEdit;
    m_txtRadCode->setObjectName(QStringLiteral("txtRadCode"));
    auto *cmdSearch = PickList::makeButton(QStringLiteral("Search"), "cmdSearch");
    m_grdList = PickList::makeGrid(this);
    auto *cmdSelect = PickList::makeButton(QStringLiteral("Select"), "cmdSelect");
    auto *cmdClose = PickList::makeButton(QStringLiteral("Close"), "cmdClose");

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Search:")), 0, 0);
    grid->addWidget(m_txtSearch, 0, 1);
    grid->addWidget(cmdSearch, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Radiologist Code:")), 1, 0);
    grid->addWidget(m_txtRadCode, 1, 1);
    grid->addWidget(m_grdList, 2, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, 3, 0, 1, 3);
    resize(600, 420);

    connect(m_txtSearch, &QLineEdit::returnPressed, this, [this] { cmdSearch_Click(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    PickList::onChoose(m_grdList, this, [this] { cmdSelect_Click(); });
}

void frmRequestMaster::Form_Load()
{
    Valid = false;
    ModFunc::RestoreFormPlacement(this, PlacementSection);
    m_txtSearch->setText(SearchCriteria);
    if (!SearchCriteria.trimmed().isEmpty())
        cmdSearch_Click();
}

void frmRequestMaster::cmdSearch_Click()
{
    try {
        PickList::fill(m_grdList,
            CurrentConnection().callProc(
                QStringLiteral("RADIOLOGY..spRadio_RequestMaster"), { m_txtSearch->text() }));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

void frmRequestMaster::cmdSelect_Click()
{
    const RowsModel *list = RowsView::model(m_grdList);
    const int row = RowsView::currentRow(m_grdList);
    if (row < 0)
        return;
    const auto cell
        = [list, row](int column) { return list->index(row, column).data().toString().trimmed(); };
    ResultCode = cell(0);
    RecordName = (cell(1) + QStringLiteral(", ") + cell(2) + QLatin1Char(' ') + cell(3));
    while (RecordName.endsWith(QLatin1Char(' ')))
        RecordName.chop(1);
    RadCode = m_txtRadCode->text();
    Valid = true;
    accept();
}

void frmRequestMaster::cmdClose_Click()
{
    Valid = false;
    reject();
}

void frmRequestMaster::done(int result)
{
    ModFunc::SaveFormPlacement(this, PlacementSection);
    QDialog::done(result);
}
