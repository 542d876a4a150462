/*
 * Builds a search list from the shared PickList helpers and turns the chosen row into a code and a
 * joined patient name. LoadList sends the kind of search, gRevenueID and the trimmed text to one
 * stored procedure and fills the grid in batches; cmdSelect_Click then reads the current row and
 * ends in choose(). Form_Load resets Valid and ResultCode but runs no search, so rows appear only
 * once LoadList has found some.
 */
#include "frmResultMaster.h"

#include "BusyCursor.h"
#include "ColorScheme.h"
#include "Globals.h"
#include "Pickers.h"
#include "RowsModel.h"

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
    : PickDialog(parent)
{
    setObjectName(QStringLiteral("frmResultMaster"));
    setWindowTitle(QStringLiteral("Result Inquiry"));
    PickList::SearchListLayout shape;
    shape.bandTitle = QStringLiteral("Result Master File ");
    // The order matters: LoadList sends the position of the chosen item, not its caption, so Adm #
    // goes out as 0, Last Name as 1, Hosp # as 2 and File # as 3.
    shape.searchBy = { QStringLiteral("Adm #"), QStringLiteral("Last Name"), QStringLiteral("Hosp #"),
        QStringLiteral("File #") };
    shape.label = PickList::SearchListLayout::LabelFirst;
    shape.labelName = "lblLabel1";
    shape.gridFrame = QStringLiteral("Patient List");
    m_list = PickList::makeSearchList(
        this, shape, [this] { LoadList(); }, [this] { cmdSelect_Click(); }, [this] { cmdClose_Click(); });
    // A label does not fill its own background by default, and Form_Load gives this one a band
    // colour.
    m_list.label->setAutoFillBackground(true);
    resize(640, 440);
}

void frmResultMaster::Form_Load()
{
    PickList::applyColourScheme(nullptr, { m_list.band.band, m_list.band.title });
    ResultCode.clear();
    Valid = false;
    m_list.searchBy->setCurrentIndex(1);
    PickList::setColumnWidths(m_list.grid, { 1000, 2000, 2000, 2000 });
    // The search label takes the band's colours whether the scheme is on or not.
    const ColorScheme scheme = ColorScheme::stored();
    ColorScheme::paintBackground(m_list.label, scheme.band);
    ColorScheme::paintText(m_list.label, scheme.other);
}

void frmResultMaster::LoadList()
{
    BusyCursor busy;
    const QStringList arguments { QString::number(m_list.searchBy->currentIndex()), G().gRevenueID,
        m_list.search->text().trimmed() };
    const QString procedure = QStringLiteral("RADIOLOGY..spRadio_ResultMaster");
    // A search that finds nothing leaves the list as it was.
    if (PickList::fillInBatches(m_list.grid, procedure, arguments, PickList::KeepWhenEmpty) > 0) {
        m_list.select->setEnabled(true);
        PickList::setColumnWidths(m_list.grid, { 1000, 2000, 1800, 1600, 1100 });
    }
}

void frmResultMaster::cmdSelect_Click()
{
    const RowsModel *model = RowsView::model(m_list.grid);
    const int row = RowsView::currentRow(m_list.grid);
    // Nothing listed yet: there is nothing to hand back.
    if (row < 0 || model->columnCount() < 4)
        return;
    const auto cell = [model, row](int column) { return model->index(row, column).data().toString(); };
    ResultCode = cell(0);
    RecordName = cell(1) + QStringLiteral(", ") + cell(2) + QLatin1Char(' ') + cell(3);
    // An empty middle name leaves a blank at the end: "DOE", "JANE" and "" give "DOE, JANE ", cut
    // to "DOE, JANE". With no first name either, both blanks go and "DOE," remains.
    while (RecordName.endsWith(QLatin1Char(' ')))
        RecordName.chop(1);
    choose();
}

void frmResultMaster::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_list.search->setFocus();
}
