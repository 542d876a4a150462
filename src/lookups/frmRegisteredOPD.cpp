/*
 * Shows registered out-patients from a stored procedure and returns the admission number of the
 * picked one. Form_Load resets the window and runs the first list; LoadList turns the search text,
 * the search-by position and the current-only tick into the procedure's arguments and fills the
 * grid in batches. The same LoadList is handed to the shared search controls, so later searches
 * take the same path. cmdSelect_Click ends the showing by storing ResultCode and calling choose().
 */
#include "frmRegisteredOPD.h"

#include "BusyCursor.h"
#include "PatientChecks.h"
#include "Pickers.h"
#include "ReadableValues.h"
#include "RowsModel.h"
#include "UserAction.h"
#include "Vb.h"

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
    : PickDialog(parent)
{
    setObjectName(QStringLiteral("frmRegisteredOPD"));
    setWindowTitle(QStringLiteral("Registered Outpatients"));
    PickList::SearchListLayout shape;
    shape.bandTitle = QStringLiteral("Registered Outpatients");
    shape.currentCaption = QStringLiteral("Current Registration Only");
    m_list = PickList::makeSearchList(
        this, shape, [this] { LoadList(); }, [this] { cmdSelect_Click(); }, [this] { cmdClose_Click(); });
    resize(640, 440);
    Ui::keepColumnsInSight(m_list.grid);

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
    RowsView::model(m_list.grid)->setColumns(columns);
    // The tick is connected here; searching, selecting and closing go through the callbacks given
    // to makeSearchList above.
    connect(m_list.current, &QCheckBox::toggled, this, UserAction::guarded([this] { LoadList(); }));
}

void frmRegisteredOPD::Form_Load()
{
    PickList::applyColourScheme(this, { m_list.band.band, m_list.band.title });
    ResultCode.clear();
    Valid = false;
    m_list.searchBy->clear();
    // The positions are sent to the procedure as the search type, so Last Name must stay at 0 and
    // Admission # at 1.
    m_list.searchBy->addItems({ QStringLiteral("Last Name"), QStringLiteral("Admission #") });
    m_list.searchBy->setCurrentIndex(0);
    m_list.search->setText(m_patientRecord);
    // Used up once, so a later showing for which the caller sets no text starts with an empty
    // search.
    m_patientRecord.clear();
    LoadList();
}

void frmRegisteredOPD::LoadList()
{
    BusyCursor busy;
    // Stored names keep an apostrophe as a back-quote: the search is written the same way.
    const QString criterion = Vb::ToBackQuote(m_list.search->text());
    // With the tick set, Last Name chosen and O'NEIL typed, the arguments after the procedure name
    // are "1", "0" and "O`NEIL". A combo box with no current item gives -1, which qMax turns into
    // 0.
    const QStringList call
        = spOutpatient(m_list.current->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
            QString::number(qMax(0, m_list.searchBy->currentIndex())), criterion.trimmed());
    const int rows = PickList::fillInBatches(m_list.grid, call.first(), call.mid(1));
    // Must come before the next line: FormatGrid switches Select off, and the row count then
    // decides whether it comes back on.
    FormatGrid();
    m_list.select->setEnabled(rows > 0);
}

QStringList frmRegisteredOPD::spOutpatient(
    const QString &currentFlag, const QString &searchType, const QString &criterion)
{
    return { QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD"), currentFlag, searchType, criterion };
}

void frmRegisteredOPD::FormatGrid()
{
    RowsView::model(m_list.grid)->applyLayout(m_list.grid);
    m_list.select->setEnabled(false);
}

void frmRegisteredOPD::cmdSelect_Click()
{
    const RowsModel *model = RowsView::model(m_list.grid);
    const int row = RowsView::currentRow(m_list.grid);
    if (row < 0)
        return;
    // Read by field name, so the pick does not depend on the order of the columns.
    ResultCode = model->text(row, u"IdNum");
    // The unpaid bill of earlier visits is told; the pick stands either way.
    ModFunc::WarnOldAccounts(ResultCode);
    choose();
}

void frmRegisteredOPD::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_list.search->setFocus();
}
