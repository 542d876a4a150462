/*
 * Loads the quantitative measurements into an in-memory model and lets the user type over the
 * cells through a single line edit laid on top of the grid. When the current cell changes, the box
 * is hidden, then moved to the new cell and given its text; each keystroke in it goes straight
 * into the model. Nothing is written to the database, and calling Form_Load again replaces what
 * was typed.
 */
#include "frmResultTables.h"

#include "Departments.h"
#include "RadError.h"
#include "Rows.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

frmResultTables::frmResultTables(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmResultTables"));
    setWindowTitle(QStringLiteral("Result Tables"));
    auto *layout = new QVBoxLayout(this);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("grdTable"));
    // The grid's own editors are off, so m_entry is the only way to change a cell.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_model = new QStandardItemModel(this);
    m_grid->setModel(m_model);
    layout->addWidget(m_grid);

    // The edit box floats over the current cell.
    m_entry = new QLineEdit(m_grid->viewport());
    m_entry->setObjectName(QStringLiteral("txtEntry"));
    m_entry->setFrame(false);
    m_entry->setFont(QFont(QStringLiteral("Arial"), 9));
    m_entry->setStyleSheet(QStringLiteral("background-color: #FFFFC0;"));
    m_entry->hide();
    // textEdited fires for the user's typing only, so the setText in grdTable_EnterCell does not
    // write back to the model.
    connect(m_entry, &QLineEdit::textEdited, this, [this](const QString &text) { txtEntry_Change(text); });
    // setModel gives the view a new selection model, so this connection has to come after it. On
    // the first cell chosen, previous is invalid and only the enter step runs.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current, const QModelIndex &previous) {
            if (previous.isValid())
                grdTable_LeaveCell();
            if (current.isValid())
                grdTable_EnterCell();
        });
    resize(760, 420);
}

void frmResultTables::Form_Load()
{
    Rows rows;
    try {
        rows = CurrentConnection().query(
            QStringLiteral("SELECT ResultCaption, Val, Normal, RESULtCAPTION2, Values2, Normal2 "
                           "FROM RADIOLOGY.tbResultQuantitativeMeasurements ORDER BY MeasurementID"));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
        return;
    }
    // Clearing waits until the query has succeeded, so a failure keeps the present contents.
    // clear() drops the headers too, hence they are set again.
    m_model->clear();
    m_model->setHorizontalHeaderLabels(
        { QStringLiteral(" "), QStringLiteral("Value"), QStringLiteral("Normal Values"), QStringLiteral(" "),
            QStringLiteral("Value"), QStringLiteral("Normal Values") });
    for (int r = 0; r < rows.count(); ++r) {
        QList<QStandardItem *> line;
        // The six columns follow the order of the SELECT list: 0 to 2 are the left group, 3 to 5
        // the right one.
        for (int c = 0; c < 6; ++c)
            line.append(new QStandardItem(rows.text(r, c)));
        m_model->appendRow(line);
    }
}

void frmResultTables::grdTable_EnterCell()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    // Scrolling comes first because the cell's rectangle depends on the scroll position.
    m_grid->scrollTo(current);
    const QRect cell = m_grid->visualRect(current);
    m_entry->setText(current.data().toString());
    // visualRect answers in viewport coordinates and the box is a child of the viewport, so the
    // point needs no conversion.
    m_entry->move(cell.topLeft());
    m_entry->resize(cell.width() >= 0 ? cell.width() : m_entry->width(), cell.height());
    m_entry->show();
    // isVisible() is still false while the window itself is not shown; focus is not requested
    // then.
    if (m_entry->isVisible() && m_entry->isEnabled())
        m_entry->setFocus();
}

void frmResultTables::grdTable_LeaveCell()
{
    m_entry->hide();
}

void frmResultTables::txtEntry_Change(const QString &text)
{
    const QModelIndex current = m_grid->currentIndex();
    if (current.isValid())
        m_model->setData(current, text);
}
