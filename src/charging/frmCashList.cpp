/*
 * Lists cash assessments in a dialog and hands the chosen one to the frmCashPatient window.
 * Form_Load and the search both go through fill, which runs the list procedure with the section's
 * type and the search text and feeds the grid batch by batch. A double-click or Enter on a row
 * closes the list and then opens the next window with that row's name and assessment number. The
 * CashGrid functions build and fill this grid and the one of the cash-patient window. The
 * constructor fetches no rows, so Form_Load has to run before the list is of use.
 */
#include "frmCashList.h"

#include "ActivityLog.h"
#include "BusyCursor.h"
#include "ColorScheme.h"
#include "Departments.h"
#include "Globals.h"
#include "Pickers.h"
#include "RadError.h"
#include "ShownDate.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Windows.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

QTableWidget *CashGrid::make(QWidget *parent, const QString &name)
{
    auto *grid = new QTableWidget(0, 0, parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

void CashGrid::show(QTableWidget *grid, const Rows &rows)
{
    // clear() drops the headings together with the cells, so the column count and headings are set
    // again before rows are added.
    grid->clear();
    grid->setColumnCount(int(rows.columns().size()));
    grid->setHorizontalHeaderLabels(rows.columns());
    grid->setRowCount(0);
    append(grid, rows);
    if (rows.count() > 0)
        grid->setCurrentCell(0, 0);
}

void CashGrid::append(QTableWidget *grid, const Rows &rows)
{
    // New rows start below the old ones: with 50 rows shown and 20 arriving, the grid grows to 70
    // and the batch's row 0 lands in grid row 50. The batch has to have the columns that show()
    // set up.
    const int first = grid->rowCount();
    grid->setRowCount(first + int(rows.count()));
    for (int r = 0; r < rows.count(); ++r)
        for (int col = 0; col < rows.columns().size(); ++col)
            grid->setItem(first + r, col, new QTableWidgetItem(Vb::ShownDateTime(rows.text(r, col))));
    // Every name and date stands whole on its one line.
    grid->resizeColumnsToContents();
}

frmCashList::frmCashList(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCashList"));
    setWindowTitle(caption());
    auto *layout = new QVBoxLayout(this);
    auto *searchRow = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_search->installEventFilter(this);
    auto *cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setAutoDefault(false);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(cmdSearch);
    layout->addLayout(searchRow);
    m_grid = CashGrid::make(this, QStringLiteral("grdResult"));
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(
        new QLabel(QStringLiteral("Double-click on the patient you want to process."), this), 1);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(cmdSearch, &QPushButton::clicked, this, &frmCashList::cmdSearch_Click);
    // Typed text is searched in capitals, whether typed or pasted.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        // setText() raises textChanged again, this time with text already in capitals, so the
        // second pass finds nothing to change and the recursion ends. It also moves the cursor to
        // the end, hence the saved position.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = m_search->cursorPosition();
            m_search->setText(upper);
            m_search->setCursorPosition(cursor);
        }
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &frmCashList::grdResult_DblClick);
    connect(close, &QPushButton::clicked, this, &frmCashList::cmdClose_Click);
    resize(640, 420);
}

void frmCashList::fill(const QString &text)
{
    // The first batch at once, the rest as the user scrolls to them.
    const auto batch = PickList::procedureBatches(
        QStringLiteral("RADIOLOGY..spRadio_CashList2"), { G().gSectionGType, text });
    // Fetched before the grid is touched: when the procedure fails here, the error leaves fill
    // with the earlier rows still shown.
    const Rows first = batch(0);
    // A Rows with columns but no rows resets the grid to bare headings; the first batch is then
    // passed on for appending, so it is not fetched twice.
    CashGrid::show(m_grid, Rows(first.columns()));
    PickList::appendInBatches(
        m_grid, batch, [grid = m_grid](const Rows &rows) { CashGrid::append(grid, rows); }, first);
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, 0);
}

void frmCashList::Form_Load()
{
    m_unloaded = false;
    BusyCursor busy;
    try {
        if (ColorScheme::enabled())
            ColorScheme::paintBackground(this, ColorScheme::stored().back);
        clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Open Cash List Form;"));
        fill(QString());
    } catch (const RadError &e) {
        // The wait cursor goes before the message, which stays up until the user answers it.
        busy.release();
        Ui::MsgBox(e.description(), Ui::Exclamation);
    }
}

void frmCashList::cmdSearch_Click()
{
    try {
        fill(m_search->text().trimmed());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Exclamation);
    }
}

bool frmCashList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == m_search && enter) {
            cmdSearch_Click();
            return true;
        }
        if (watched == m_search && key == Qt::Key_Down) {
            m_grid->setFocus();
            return true;
        }
        if (watched == m_grid && enter) {
            grdResult_DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCashList::grdResult_DblClick()
{
    const int row = m_grid->currentRow();
    // Columns count from 1 here, so cell(2) reads item index 1. No current row or an empty cell
    // gives an empty text.
    const auto cell = [&](int column) {
        const QTableWidgetItem *item = row < 0 ? nullptr : m_grid->item(row, column - 1);
        return item ? item->text() : QString();
    };
    const QString name = cell(2);
    const QString assessment = cell(1);
    // The texts are read before the list closes, and the next window gets this window's parent as
    // its own, because the list is already closed by then.
    done(Accepted);
    Windows::showModal(QStringLiteral("frmCashPatient"),
        { { QStringLiteral("PatientName"), name }, { QStringLiteral("AssessNum"), assessment } },
        parentWidget());
}

void frmCashList::cmdClose_Click()
{
    done(Rejected);
}

void frmCashList::done(int result)
{
    // accept() and reject() of QDialog end here too, so the flag keeps the exit entry to one for
    // each Form_Load.
    if (!m_unloaded) {
        m_unloaded = true;
        clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Exit Cash List Form;"));
    }
    QDialog::done(result);
}
