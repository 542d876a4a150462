#include "frmPatientListOPD.h"

#include "OPDRegistration.h"
#include "Pickers.h"
#include "RowsModel.h"
#include "Ui.h"
#include "Vb.h"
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
    PickList::SearchListLayout shape;
    shape.bandTitle = QStringLiteral("Registered Outpatients");
    shape.searchBy = { QStringLiteral("Last Name"), QStringLiteral("Admission #") };
    shape.label = PickList::SearchListLayout::LabelAfterSearchBy;
    shape.currentCaption = QStringLiteral("Current Registration Only");
    const PickList::SearchList list = PickList::makeSearchList(
        this, shape, [this] { LoadList(); }, [this] { cmdSelect_Click(); }, [this] { cmdClose_Click(); });
    m_band = list.band.band;
    m_lblTitle = list.band.title;
    m_cmbSearch = list.searchBy;
    m_txtSearch = list.search;
    m_chkCurrent = list.current;
    m_grdTable = list.grid;
    m_cmdSelect = list.select;
    m_cmdRegister = PickList::makeButton(QStringLiteral("Register New Patient"), "cmdRegister");
    auto *legend = new QGroupBox(QStringLiteral("Legend"));
    auto *legendRow = new QHBoxLayout(legend);
    swatch(Qt::darkGray, QStringLiteral("- Open"), legendRow);
    swatch(Qt::blue, QStringLiteral("- Closed"), legendRow);
    swatch(Qt::red, QStringLiteral("- Cash "), legendRow);
    list.buttons->insertWidget(0, legend);
    list.buttons->insertWidget(list.buttons->indexOf(m_cmdSelect), m_cmdRegister);
    resize(680, 460);

    connect(m_chkCurrent, &QCheckBox::clicked, this, [this] { LoadList(); });
    connect(m_cmdRegister, &QPushButton::clicked, this, [this] { cmdRegister_Click(); });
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

// Our out-patient registration, where the user registers a patient missing from the list; the
// list is not read again afterwards.
void frmPatientListOPD::cmdRegister_Click()
{
    ModFunc::OpenOPDRegistration(m_txtSearch->text(), this, Ui::OKOnly);
}

void frmPatientListOPD::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_txtSearch->isVisible())
        m_txtSearch->setFocus();
}
