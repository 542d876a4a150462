/*
 * Shows a searchable list of registrations and returns the number in the first column of the
 * chosen row as ResultCode. The opener supplies the query in PatientQuery, with placeholders, and
 * the captions; these must be set before Form_Load, which prepares the controls and runs the first
 * search. LoadList fills the placeholders from the controls, loads the grid and has FormatGrid
 * arrange the columns. The list is read again on a new search or a click on the
 * current-registration box.
 */
#include "frmPatientListOPD.h"

#include "BusyCursor.h"
#include "OPDRegistration.h"
#include "Pickers.h"
#include "ReadableValues.h"
#include "RowsModel.h"
#include "Ui.h"
#include "UserAction.h"
#include "Vb.h"
#include "clsRadioSearch.h"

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

// Adds a coloured dot and its caption to the row and returns the caption label. The colour goes
// into the style sheet as its hex name, so Qt::red becomes "color: #ff0000".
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
    : PickDialog(parent)
{
    setObjectName(QStringLiteral("frmPatientListOPD"));
    PickList::SearchListLayout shape;
    shape.bandTitle = QStringLiteral("Registered Outpatients");
    // LoadList passes the chosen index on as the search type, so the order is part of the query: 0
    // for the last name, 1 for the admission number.
    shape.searchBy = { QStringLiteral("Last Name"), QStringLiteral("Admission #") };
    shape.label = PickList::SearchListLayout::LabelAfterSearchBy;
    shape.currentCaption = QStringLiteral("Current Registration Only");
    m_list = PickList::makeSearchList(
        this, shape, [this] { LoadList(); }, [this] { cmdSelect_Click(); }, [this] { cmdClose_Click(); });
    m_cmdRegister = PickList::makeButton(QStringLiteral("Register New Patient"), "cmdRegister");
    auto *legend = new QGroupBox(QStringLiteral("Legend"));
    auto *legendRow = new QHBoxLayout(legend);
    swatch(Qt::darkGray, QStringLiteral("- Open"), legendRow);
    swatch(Qt::blue, QStringLiteral("- Closed"), legendRow);
    swatch(Qt::red, QStringLiteral("- Cash "), legendRow);
    m_list.buttons->insertWidget(0, legend);
    // The position is looked up after the legend has been inserted, so the button lands directly
    // before Select.
    m_list.buttons->insertWidget(m_list.buttons->indexOf(m_list.select), m_cmdRegister);
    resize(680, 460);
    Ui::keepColumnsInSight(m_list.grid);

    // clicked, unlike toggled, does not fire when code sets the box, so only the user's own click
    // reloads the list.
    connect(m_list.current, &QCheckBox::clicked, this, UserAction::guarded([this] { LoadList(); }));
    connect(m_cmdRegister, &QPushButton::clicked, this, UserAction::guarded([this] { cmdRegister_Click(); }));
    // Registrations whose account is closed (a billing date in the sixth column) are blue.
    RowsView::model(m_list.grid)->setRowColours([](const Rows &rows, int row) -> RowsModel::RowColours {
        if (marksClosed(gPatientListRevenueID()) && rows.columns().size() > 5 && !rows.text(row, 5).isEmpty())
            return { QColor(Qt::blue), {} };
        return {};
    });
}

QStringList frmPatientListOPD::spPatientList(
    const QString &currentFlag, const QString &searchType, const QString &criterion) const
{
    // Works on a copy, so the placeholders are still there for the next search. Entry 0 is left as
    // it is: { "name", "#1", "#2", "#3" } with 1, 0 and "ABC" gives { "name", "1", "0", "ABC" }.
    // The search text goes in last, so a "#1" typed by the user is not replaced.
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
    PickList::applyColourScheme(this, { m_list.band.band, m_list.band.title });
    // Clears the result of an earlier showing, so a window closed without a pick does not return
    // the old number.
    ResultCode.clear();
    Valid = false;
    m_list.searchBy->setCurrentIndex(0);
    setWindowTitle(ListCaption);
    // The band names the list the window shows: the admissions' list is no out-patient list.
    if (!ListCaption.trimmed().isEmpty())
        m_list.band.title->setText(ListCaption);
    // A hidden switch stays ticked: the list then holds current registrations only.
    m_list.current->setVisible(!CurrentCaption.isEmpty());
    if (!CurrentCaption.isEmpty())
        m_list.current->setText(CurrentCaption);
    // The preset search text is used once: it is cleared after being copied, so a later Form_Load
    // starts with an empty box unless it is set again. It must be in place before LoadList reads
    // the box.
    m_list.search->setText(m_patientRecord);
    m_patientRecord.clear();
    LoadList();
    m_cmdRegister->setVisible(ListCaption != QLatin1String("Confined Patients"));
}

void frmPatientListOPD::LoadList()
{
    // Without a query the grid stays as it is; this also protects call.first(), which needs a list
    // that is not empty.
    if (PatientQuery.isEmpty())
        return;
    BusyCursor busy;
    // Stored names keep an apostrophe as a back-quote: the search is written the same way.
    const QString criterion = Vb::ToBackQuote(m_list.search->text());
    const QStringList call
        = spPatientList(m_list.current->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
            QString::number(m_list.searchBy->currentIndex()), criterion.trimmed());
    const int rows = PickList::fillInBatches(m_list.grid, call.first(), call.mid(1));
    FormatGrid();
    // Must follow FormatGrid, which disables the button; Select is then usable only when rows were
    // found.
    m_list.select->setEnabled(rows > 0);
}

// The cast below is needed because QTableView declares sizeHintForColumn() protected, while its
// base class has it public.
void frmPatientListOPD::FormatGrid()
{
    PickList::setColumnWidths(m_list.grid, { 1000, 2000, 2000, 2000, 1500, 1, 1, 1, 1 });
    // The registration number shows whole ("O24-0011B").
    m_list.grid->setColumnWidth(0,
        qMax(m_list.grid->columnWidth(0),
            static_cast<QAbstractItemView *>(m_list.grid)->sizeHintForColumn(0)));
    // The nine widths above cover columns 0 to 8, and all later ones are hidden. Their values
    // remain in the model.
    for (int c = 9; c < RowsView::model(m_list.grid)->columnCount(); ++c)
        m_list.grid->setColumnHidden(c, true);
    m_list.select->setEnabled(false);
}

void frmPatientListOPD::cmdSelect_Click()
{
    const int row = RowsView::currentRow(m_list.grid);
    // With no current row nothing is chosen and the window stays open.
    if (row < 0)
        return;
    ResultCode = RowsView::model(m_list.grid)->index(row, 0).data().toString();
    choose();
}

// Our out-patient registration, where the user registers a patient missing from the list; the
// list is not read again afterwards.
void frmPatientListOPD::cmdRegister_Click()
{
    ModFunc::OpenOPDRegistration(m_list.search->text(), this, Ui::OKOnly);
}

void frmPatientListOPD::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Puts the cursor in the search box each time the window is shown, so the user can type at
    // once.
    if (m_list.search->isVisible())
        m_list.search->setFocus();
}
