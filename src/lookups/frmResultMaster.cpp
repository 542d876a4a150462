#include "frmResultMaster.h"

#include "ColorScheme.h"
#include "Globals.h"
#include "Pickers.h"
#include "RowsModel.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frmResultMaster::frmResultMaster(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmResultMaster"));
    setWindowTitle(QStringLiteral("Result Inquiry"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint);
    const PickList::Band band = PickList::makeBand(QStringLiteral("Result Master File "));
    m_band = band.band;
    m_lblTitle = band.title;
    m_cmbSearch = new QComboBox;
    m_cmbSearch->setObjectName(QStringLiteral("cmbSearch"));
    m_cmbSearch->addItems({ QStringLiteral("Adm #"), QStringLiteral("Last Name"), QStringLiteral("Hosp #"),
        QStringLiteral("File #") });
    m_txtSearch = new QLineEdit;
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    m_lblSearch = new QLabel(QStringLiteral("Search"));
    m_lblSearch->setObjectName(QStringLiteral("lblLabel1"));
    m_lblSearch->setAutoFillBackground(true);
    m_grdTable = RowsView::make(QStringLiteral("grdTable"), this);
    m_cmdSelect = PickList::makeButton(QStringLiteral("&Select"), "cmdSelect");
    auto *cmdClose = PickList::makeButton(QStringLiteral("&Close"), "cmdClose");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_band);
    auto *search = new QHBoxLayout;
    search->addWidget(m_lblSearch);
    search->addWidget(m_cmbSearch);
    search->addWidget(m_txtSearch, 1);
    layout->addLayout(search);
    auto *frame = new QGroupBox(QStringLiteral("Patient List"));
    auto *list = new QVBoxLayout(frame);
    list->addWidget(m_grdTable);
    layout->addWidget(frame, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdSelect);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    resize(640, 440);

    PickList::upperCaseTyping(m_txtSearch);
    PickList::onSearchKeys(m_txtSearch, m_grdTable, [this] { LoadList(); });
    connect(m_cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    PickList::onChoose(m_grdTable, this, [this] {
        if (m_cmdSelect->isEnabled())
            cmdSelect_Click();
    });
}

void frmResultMaster::Form_Load()
{
    PickList::applyColourScheme(nullptr, { m_band, m_lblTitle });
    ResultCode.clear();
    Valid = false;
    m_cmbSearch->setCurrentIndex(1);
    PickList::setColumnWidths(m_grdTable, { 1000, 2000, 2000, 2000 });
    // The search label takes the band's colours whether the scheme is on or not.
    const ColorScheme scheme = ColorScheme::stored();
    ColorScheme::paintBackground(m_lblSearch, scheme.band);
    ColorScheme::paintText(m_lblSearch, scheme.other);
}

void frmResultMaster::LoadList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList arguments { QString::number(m_cmbSearch->currentIndex()), G().gRevenueID,
        m_txtSearch->text().trimmed() };
    const QString procedure = QStringLiteral("RADIOLOGY..spRadio_ResultMaster");
    try {
        // A search that finds nothing leaves the list as it was.
        if (PickList::fillInBatches(m_grdTable, procedure, arguments, PickList::KeepWhenEmpty) > 0) {
            m_cmdSelect->setEnabled(true);
            PickList::setColumnWidths(m_grdTable, { 1000, 2000, 1800, 1600, 1100 });
        }
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void frmResultMaster::cmdSelect_Click()
{
    const RowsModel *model = RowsView::model(m_grdTable);
    const int row = RowsView::currentRow(m_grdTable);
    // Nothing listed yet: there is nothing to hand back.
    if (row < 0 || model->columnCount() < 4)
        return;
    const auto cell = [model, row](int column) { return model->index(row, column).data().toString(); };
    Valid = true;
    ResultCode = cell(0);
    RecordName = cell(1) + QStringLiteral(", ") + cell(2) + QLatin1Char(' ') + cell(3);
    while (RecordName.endsWith(QLatin1Char(' ')))
        RecordName.chop(1);
    accept();
}

void frmResultMaster::cmdClose_Click()
{
    Valid = false;
    reject();
}

void frmResultMaster::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_txtSearch->setFocus();
}
