/*
 * Lists the exams returned for Requestnum and turns the rows the user ticks into one string of
 * request numbers. The caller sets Requestnum before Form_Load, which colours the window and fills
 * the grid through LoadExams. A click on a row and the Select All box both end in setTick, and
 * cmdSelect_Click reads the ticks back from the grid. The grid is the only record of the choice:
 * column 0 shows the picture, while the text in TickColumn is what the code tests.
 */
#include "frmSelectExam.h"

#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

frmSelectExam::frmSelectExam(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectExam"));
    setWindowTitle(QStringLiteral("List"));
    m_band = PickList::makeBand(QStringLiteral("List of Patient`s Exams"));
    auto *body = new QVBoxLayout(this);
    body->addWidget(m_band.band);

    auto *top = new QHBoxLayout;
    m_all = new QCheckBox(QStringLiteral("Select &All"));
    m_all->setObjectName(QStringLiteral("chkAll"));
    top->addWidget(m_all);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("Transdate :")));
    auto *transDate = new QLineEdit;
    transDate->setObjectName(QStringLiteral("txtTransdate"));
    transDate->setReadOnly(true);
    top->addWidget(transDate);
    body->addLayout(top);

    m_grid = new QTableWidget(0, 0);
    m_grid->setObjectName(QStringLiteral("grdExams"));
    Ui::keepColumnsInSight(m_grid);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    body->addWidget(m_grid, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *select = new QPushButton(QStringLiteral("&Select"));
    select->setObjectName(QStringLiteral("cmdSelect"));
    select->setAutoDefault(false);
    buttons->addWidget(select);
    body->addLayout(buttons);
    resize(Vb::TwipsToPixels(7000), Vb::TwipsToPixels(4500));

    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row) { grdExams_Click(row); });
    connect(m_all, &QCheckBox::clicked, this, [this] { chkAll_Click(); });
    connect(select, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
}

void frmSelectExam::Form_Load()
{
    PickList::applyColourScheme(this, m_band);
    // Emptied before the load, so a window closed without Select hands back no numbers from an
    // earlier showing.
    RequestNumbers.clear();
    try {
        LoadExams();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
    }
}

void frmSelectExam::InitGrid()
{
    // clear() drops the items and headers but keeps the dimensions, so both counts are set to zero
    // as well. Zero columns is also the state in which the click handlers find nothing to tick.
    m_grid->clear();
    m_grid->setRowCount(0);
    m_grid->setColumnCount(0);
}

void frmSelectExam::LoadExams()
{
    InitGrid();
    const Rows exams
        = CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_GetPatientExamsbyBatch"),
            { Requestnum.trimmed(), G().gRevenueID });
    if (exams.isEmpty())
        return;
    // The extra column in front is for the tick picture, so result column n lands in grid column n
    // + 1. The request number is therefore the procedure's first column and TickColumn 5 its
    // fifth; a change in the procedure's column order breaks both.
    m_grid->setColumnCount(exams.columns().size() + 1);
    m_grid->setHorizontalHeaderLabels(QStringList { QString() } + exams.columns());
    m_grid->setRowCount(exams.count());
    for (int r = 0; r < exams.count(); ++r) {
        // setTick needs an item here to carry the icon and leaves the row alone when there is
        // none.
        m_grid->setItem(r, 0, new QTableWidgetItem);
        for (int column = 0; column < exams.columns().size(); ++column)
            m_grid->setItem(r, column + 1, new QTableWidgetItem(exams.text(r, column)));
    }
    // Widths in twips for the first five columns, where 0 hides the column. That hides column 1,
    // the request number, which cmdSelect_Click still reads.
    const int widths[] = { 350, 0, 900, 3500, 1000 };
    for (int column = 0; column < 5 && column < m_grid->columnCount(); ++column) {
        m_grid->setColumnWidth(column, Vb::TwipsToPixels(widths[column]));
        m_grid->setColumnHidden(column, widths[column] == 0);
    }
}

void frmSelectExam::setTick(int row, bool ticked)
{
    // Picture and text change together, so what the user sees agrees with what cmdSelect_Click
    // collects.
    QTableWidgetItem *picture = m_grid->item(row, 0);
    QTableWidgetItem *tick = m_grid->item(row, TickColumn);
    if (!picture || !tick)
        return;
    picture->setIcon(ticked ? style()->standardIcon(QStyle::SP_DialogApplyButton) : QIcon());
    picture->setTextAlignment(Qt::AlignCenter);
    tick->setText(ticked ? QStringLiteral("Y") : QString());
}

void frmSelectExam::grdExams_Click(int row)
{
    if (row < 0 || row >= m_grid->rowCount() || m_grid->columnCount() <= TickColumn)
        return;
    const QTableWidgetItem *tick = m_grid->item(row, TickColumn);
    // A row holding "Y" is cleared and one with other text or none is ticked, so a second click
    // undoes the first.
    setTick(row, !(tick && tick->text() == QLatin1String("Y")));
    m_grid->selectRow(row);
}

void frmSelectExam::chkAll_Click()
{
    if (m_grid->columnCount() <= TickColumn)
        return;
    for (int row = 0; row < m_grid->rowCount(); ++row)
        setTick(row, m_all->isChecked());
}

void frmSelectExam::cmdSelect_Click()
{
    QString chosen;
    if (m_grid->columnCount() > TickColumn) {
        for (int row = 0; row < m_grid->rowCount(); ++row) {
            const QTableWidgetItem *tick = m_grid->item(row, TickColumn);
            if (!tick || tick->text().trimmed() != QLatin1String("Y"))
                continue;
            const QString request = m_grid->item(row, 1) ? m_grid->item(row, 1)->text().trimmed() : QString();
            // Ticked rows with 101 and 102 give "101|102", in grid order. Two ticked rows with the
            // same request number put it in twice.
            chosen = chosen.isEmpty() ? request : chosen + QLatin1Char('|') + request;
        }
    }
    RequestNumbers = chosen;
    // The dialog is accepted even with nothing ticked, so the caller has to test RequestNumbers
    // for empty.
    accept();
}
