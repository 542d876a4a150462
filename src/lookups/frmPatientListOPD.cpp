#include "frmPatientListOPD.h"

#include "Pickers.h"
#include "RowsModel.h"
#include "Ui.h"
#include "Vb.h"
#include "Windows.h"
#include "clsRadioSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The departments whose lists mark closed registrations.
bool marksClosed(const QString &revenueId)
{
    static const QStringList marking { QStringLiteral("XR"), QStringLiteral("MI"), QStringLiteral("US"),
        QStringLiteral("WC"), QStringLiteral("MM"), QStringLiteral("NU"), QStringLiteral("CT") };
    return marking.contains(revenueId);
}

QLabel *swatch(const QColor &colour, const QString &caption, QHBoxLayout *into)
{
    auto *dot = new QLabel(QStringLiteral("\u25CF"));
    dot->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
    into->addWidget(dot);
    auto *text = new QLabel(caption);
    into->addWidget(text);
    return text;
}

} // namespace

frmPatientListOPD::frmPatientListOPD(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPatientListOPD"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint);
    const PickList::Band band = PickList::makeBand(QStringLiteral("Registered Outpatients"));
    m_band = band.band;
    m_lblTitle = band.title;
    m_cmbSearch = new QComboBox;
    m_cmbSearch->setObjectName(QStringLiteral("cmbSearch"));
    m_cmbSearch->addItems({ QStringLiteral("Last Name"), QStringLiteral("Admission #") });
    m_txtSearch = new QLineEdit;
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    m_chkCurrent = new QCheckBox(QStringLiteral("Current Registration Only"));
    m_chkCurrent->setObjectName(QStringLiteral("chkCurrent"));
    m_chkCurrent->setChecked(true);
    m_grdTable = RowsView::make(QStringLiteral("grdTable"), this);
    m_cmdSelect = PickList::makeButton(QStringLiteral("&Select"), "cmdSelect");
    auto *cmdClose = PickList::makeButton(QStringLiteral("&Close"), "cmdClose");
    m_cmdRegister = PickList::makeButton(QStringLiteral("Register New Patient"), "cmdRegister");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_band);
    auto *search = new QHBoxLayout;
    search->addWidget(m_cmbSearch);
    auto *lblSearch = new QLabel(QStringLiteral("Search"));
    lblSearch->setObjectName(QStringLiteral("lblLabel"));
    search->addWidget(lblSearch);
    search->addWidget(m_txtSearch, 1);
    search->addWidget(m_chkCurrent);
    layout->addLayout(search);
    layout->addWidget(m_grdTable, 1);
    auto *bottom = new QHBoxLayout;
    auto *legend = new QGroupBox(QStringLiteral("Legend"));
    auto *legendRow = new QHBoxLayout(legend);
    swatch(Qt::darkGray, QStringLiteral("- Open"), legendRow);
    swatch(Qt::blue, QStringLiteral("- Closed"), legendRow);
    swatch(Qt::red, QStringLiteral("- Cash "), legendRow);
    bottom->addWidget(legend);
    bottom->addStretch();
    bottom->addWidget(m_cmdRegister);
    bottom->addWidget(m_cmdSelect);
    bottom->addWidget(cmdClose);
    layout->addLayout(bottom);
    resize(680, 460);

    PickList::upperCaseTyping(m_txtSearch);
    PickList::onSearchKeys(m_txtSearch, m_grdTable, [this] { LoadList(); });
    connect(m_chkCurrent, &QCheckBox::clicked, this, [this] { LoadList(); });
    connect(m_cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(m_cmdRegister, &QPushButton::clicked, this, [this] { cmdRegister_Click(); });
    PickList::onChoose(m_grdTable, this, [this] {
        if (m_cmdSelect->isEnabled())
            cmdSelect_Click();
    });
    // Registrations whose account is closed (a billing date in the sixth column) are blue.
    RowsView::model(m_grdTable)->setRowColours([](const Rows &rows, int row) -> RowsModel::RowColours {
        if (marksClosed(gPatientListRevenueID()) && rows.columns().size() > 5 && !rows.text(row, 5).isEmpty())
            return { QColor(Qt::blue), {} };
        return {};
    });
}

QStringList frmPatientListOPD::spPatientList(
    const QString &currentFlag, const QString &searchType, const QString &criterion) const
{
    QStringList call = PatientQuery;
    for (qsizetype i = 1; i < call.size(); ++i) {
        call[i].replace(QStringLiteral("#1"), currentFlag);
        call[i].replace(QStringLiteral("#2"), searchType);
        call[i].replace(QStringLiteral("#3"), criterion);
    }
    return call;
}

void frmPatientListOPD::Form_Load()
{
    PickList::applyColourScheme(this, { m_band, m_lblTitle });
    ResultCode.clear();
    Valid = false;
    m_cmbSearch->setCurrentIndex(0);
    setWindowTitle(ListCaption);
    // A hidden switch stays ticked: the list then holds current registrations only.
    m_chkCurrent->setVisible(!CurrentCaption.isEmpty());
    if (!CurrentCaption.isEmpty())
        m_chkCurrent->setText(CurrentCaption);
    m_txtSearch->setText(m_patientRecord);
    m_patientRecord.clear();
    LoadList();
    m_cmdRegister->setVisible(ListCaption != QLatin1String("Confined Patients"));
}

void frmPatientListOPD::LoadList()
{
    if (PatientQuery.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Stored names keep an apostrophe as a back-quote: the search is written the same way.
    const QString criterion = Vb::ToBackQuote(m_txtSearch->text());
    const QStringList call
        = spPatientList(m_chkCurrent->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
            QString::number(m_cmbSearch->currentIndex()), criterion.trimmed());
    int rows = 0;
    try {
        rows = PickList::fillInBatches(m_grdTable, call.first(), call.mid(1));
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    FormatGrid();
    m_cmdSelect->setEnabled(rows > 0);
    QApplication::restoreOverrideCursor();
}

void frmPatientListOPD::FormatGrid()
{
    PickList::setColumnWidths(m_grdTable, { 1000, 2000, 2000, 2000, 1500, 1, 1, 1, 1 });
    for (int c = 9; c < RowsView::model(m_grdTable)->columnCount(); ++c)
        m_grdTable->setColumnHidden(c, true);
    m_cmdSelect->setEnabled(false);
}

void frmPatientListOPD::cmdSelect_Click()
{
    const int row = RowsView::currentRow(m_grdTable);
    if (row < 0)
        return;
    Valid = true;
    ResultCode = RowsView::model(m_grdTable)->index(row, 0).data().toString();
    accept();
}

void frmPatientListOPD::cmdClose_Click()
{
    Valid = false;
    reject();
}

// The hospital's out-patient registration, where the user registers a patient missing from the
// list; the list is not read again afterwards.
void frmPatientListOPD::cmdRegister_Click()
{
    const QString registration = QStringLiteral("OPDRegistration");
    if (!Windows::exists(registration)) {
        Ui::MsgBox(QStringLiteral("OPDRegistration DLL is not properly installed."));
        return;
    }
    Windows::showModal(registration,
        { { QStringLiteral("UserID"), QString() },
            { QStringLiteral("SearchCriteria"), m_txtSearch->text() } },
        this);
}

void frmPatientListOPD::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_txtSearch->isVisible())
        m_txtSearch->setFocus();
}
