#include "frmRegisteredOPD.h"

#include "PatientChecks.h"
#include "Pickers.h"
#include "RowsModel.h"
#include "Vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frmRegisteredOPD::frmRegisteredOPD(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRegisteredOPD"));
    setWindowTitle(QStringLiteral("Registered Outpatients"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint);
    const PickList::Band band = PickList::makeBand(QStringLiteral("Registered Outpatients"));
    m_band = band.band;
    m_lblTitle = band.title;
    m_cmbSearch = new QComboBox;
    m_cmbSearch->setObjectName(QStringLiteral("cmbSearch"));
    m_txtSearch = new QLineEdit;
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    m_chkCurrent = new QCheckBox(QStringLiteral("Current Registration Only"));
    m_chkCurrent->setObjectName(QStringLiteral("chkCurrent"));
    m_chkCurrent->setChecked(true);
    m_grdTable = RowsView::make(QStringLiteral("grdTable"), this);
    m_cmdSelect = PickList::makeButton(QStringLiteral("&Select"), "cmdSelect");
    auto *cmdClose = PickList::makeButton(QStringLiteral("&Close"), "cmdClose");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_band);
    auto *search = new QHBoxLayout;
    search->addWidget(m_cmbSearch);
    search->addWidget(m_txtSearch, 1);
    search->addWidget(m_chkCurrent);
    layout->addLayout(search);
    layout->addWidget(m_grdTable, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdSelect);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    resize(640, 440);

    // Five columns: admission number, the three names and the admission date.
    QList<RowsModel::Column> columns;
    for (const auto &[field, heading, twips] :
        { std::tuple { "IdNum", "Adm #", 1000 }, std::tuple { "LastName", "Last Name", 2000 },
            std::tuple { "FirstName", "First Name", 2000 }, std::tuple { "MiddleName", "Middle Name", 2000 },
            std::tuple { "AdmDate", "Adm. Date", 1500 } }) {
        RowsModel::Column c;
        c.field = QLatin1String(field);
        c.heading = QLatin1String(heading);
        c.widthTwips = twips;
        columns.append(c);
    }
    RowsView::model(m_grdTable)->setColumns(columns);
    PickList::upperCaseTyping(m_txtSearch);
    PickList::onSearchKeys(m_txtSearch, m_grdTable, [this] { LoadList(); });
    connect(m_chkCurrent, &QCheckBox::toggled, this, [this] { LoadList(); });
    connect(m_cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    PickList::onChoose(m_grdTable, this, [this] {
        if (m_cmdSelect->isEnabled())
            cmdSelect_Click();
    });
}

void frmRegisteredOPD::Form_Load()
{
    PickList::applyColourScheme(this, { m_band, m_lblTitle });
    ResultCode.clear();
    Valid = false;
    m_cmbSearch->clear();
    m_cmbSearch->addItems({ QStringLiteral("Last Name"), QStringLiteral("Admission #") });
    m_cmbSearch->setCurrentIndex(0);
    m_txtSearch->setText(m_patientRecord);
    m_patientRecord.clear();
    LoadList();
}

void frmRegisteredOPD::LoadList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Stored names keep an apostrophe as a back-quote: the search is written the same way.
    const QString criterion = Vb::ToBackQuote(m_txtSearch->text());
    int rows = 0;
    try {
        rows = PickList::fillInBatches(m_grdTable, QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD"),
            { m_chkCurrent->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                QString::number(qMax(0, m_cmbSearch->currentIndex())), criterion.trimmed() });
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    FormatGrid();
    m_cmdSelect->setEnabled(rows > 0);
    QApplication::restoreOverrideCursor();
}

void frmRegisteredOPD::FormatGrid()
{
    RowsView::model(m_grdTable)->applyLayout(m_grdTable);
    m_cmdSelect->setEnabled(false);
}

void frmRegisteredOPD::cmdSelect_Click()
{
    const RowsModel *model = RowsView::model(m_grdTable);
    const int row = RowsView::currentRow(m_grdTable);
    if (row < 0)
        return;
    Valid = true;
    ResultCode = model->text(row, u"IdNum");
    // The unpaid bill of earlier visits is told; the pick stands either way.
    ModFunc::WarnOldAccounts(ResultCode);
    accept();
}

void frmRegisteredOPD::cmdClose_Click()
{
    Valid = false;
    reject();
}

void frmRegisteredOPD::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_txtSearch->setFocus();
}
