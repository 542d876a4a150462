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
    PickList::SearchListLayout shape;
    shape.bandTitle = QStringLiteral("Registered Outpatients");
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
    connect(m_chkCurrent, &QCheckBox::toggled, this, [this] { LoadList(); });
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
        const QStringList call
            = spOutpatient(m_chkCurrent->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                QString::number(qMax(0, m_cmbSearch->currentIndex())), criterion.trimmed());
        rows = PickList::fillInBatches(m_grdTable, call.first(), call.mid(1));
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    FormatGrid();
    m_cmdSelect->setEnabled(rows > 0);
    QApplication::restoreOverrideCursor();
}

QStringList frmRegisteredOPD::spOutpatient(
    const QString &currentFlag, const QString &searchType, const QString &criterion)
{
    return { QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD"), currentFlag, searchType, criterion };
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
