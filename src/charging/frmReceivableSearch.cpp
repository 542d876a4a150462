/*
 * Searches billed patients and opens the late-charge window for the one picked. Enter in the
 * search box runs LoadList(), which fetches the first batch and lets appendRows() add the later
 * ones as the list scrolls. A double-click or the Select button goes through cmdSelect_Click() to
 * OpenReceivableEntry(), which checks the account before it hands the row over. The table is the
 * shared state: its hidden columns carry values that the hand-over needs, so the column order ties
 * loading and picking together.
 */
#include "frmReceivableSearch.h"

#include "BusyCursor.h"
#include "ColorScheme.h"
#include "Departments.h"
#include "LateChargeGate.h"
#include "Pickers.h"
#include "ReadableValues.h"
#include "ShownDate.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "Windows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Twips to pixels at the 15 twips a pixel the windows are laid out for.
int receivableWidth(int twips)
{
    // Whole-number division drops the remainder: 1800 twips give 120 pixels, and 200 give 13.
    return twips / 15;
}
} // namespace

frmReceivableSearch::frmReceivableSearch(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReceivableSearch"));
    setWindowTitle(QString());
    auto *outer = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Registered Outpatients"), this);
    heading->setObjectName(QStringLiteral("Label6"));
    QFont font = heading->font();
    font.setPointSize(18);
    font.setBold(true);
    heading->setFont(font);
    heading->setAutoFillBackground(true);
    heading->setStyleSheet(QStringLiteral("background-color: #808080; color: white;"));
    outer->addWidget(heading);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search by"), this));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    // The filter gives this box its Enter, Down and capital-letter handling.
    m_search->installEventFilter(this);
    search->addWidget(m_search, 1);
    outer->addLayout(search);
    auto *frame = new QGroupBox(QStringLiteral("Patient List"), this);
    auto *fl = new QVBoxLayout(frame);
    m_list = new QTableWidget(0, Columns, frame);
    m_list->setObjectName(QStringLiteral("grdTable"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    fl->addWidget(m_list);
    Ui::keepColumnsInSight(m_list);
    outer->addWidget(frame, 1);
    m_select = new QPushButton(QStringLiteral("&Select"), this);
    m_select->setObjectName(QStringLiteral("cmdSelect"));
    // With auto-default off on both buttons, QDialog has no default button for Enter to press.
    m_select->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_select);
    buttons->addWidget(close);
    outer->addLayout(buttons);
    connect(m_select, &QPushButton::clicked, this,
        UserAction::guarded(this, &frmReceivableSearch::cmdSelect_Click));
    connect(m_list, &QTableWidget::cellDoubleClicked, this,
        UserAction::guarded(this, &frmReceivableSearch::cmdSelect_Click));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    FormatGrid();
    // FormatGrid() has just disabled the button. A click before a search is harmless, since
    // OpenReceivableEntry() returns when no row is picked.
    m_select->setEnabled(true);
    resize(665, 584);
}

void frmReceivableSearch::Form_Load()
{
    if (ColorScheme::enabled())
        ColorScheme::paintBackground(this, ColorScheme::read(ColorScheme::BackKey, ColorScheme::DefaultBack));
}

void frmReceivableSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_search->isVisible())
        m_search->setFocus();
}

// Sets widths and headings and disables Select, so a caller that wants the button usable must
// enable it afterwards.
void frmReceivableSearch::FormatGrid()
{
    m_list->setColumnCount(Columns);
    // Nine widths are given for 20 columns. The language fills the other eleven with 0, and a
    // width of 0 hides the column below.
    const int widths[Columns] = { 200, 900, 1000, 1800, 1800, 1500, 800, 2000, 2000 };
    const char *headings[] = { "", "Hosp. #", "Adm. #", "Last Name", "First Name", "Middle Name", "Room #",
        "Adm. Date", "Dcr. Date" };
    QStringList labels;
    for (int c = 0; c < Columns; ++c) {
        // The headings array has nine entries, so columns from 9 on get an empty label instead of
        // a read past its end.
        labels << (c < 9 ? QLatin1String(headings[c]) : QString());
        if (widths[c] == 0)
            m_list->setColumnHidden(c, true);
        else
            m_list->setColumnWidth(c, receivableWidth(widths[c]));
    }
    m_list->setHorizontalHeaderLabels(labels);
    m_select->setEnabled(false);
}

// The billed patients found, the first batch at once and the rest as the user scrolls.
void frmReceivableSearch::LoadList()
{
    BusyCursor busy;
    const auto batch = PickList::procedureBatches(
        QStringLiteral("RADIOLOGY..spGlobal_BilledPatients"), { m_search->text() });
    // The first batch is fetched before the table is touched, so a query that throws here leaves
    // the earlier list standing.
    const Rows first = batch(0);
    m_list->setUpdatesEnabled(false);
    m_list->setRowCount(0);
    PickList::appendInBatches(
        m_list, batch, [this](const Rows &rows) { appendRows(rows); }, first);
    // An empty result shows one blank row. It has no items, so picking it gives an empty number
    // and opens nothing.
    if (first.isEmpty())
        m_list->setRowCount(1);
    FormatGrid();
    m_list->setUpdatesEnabled(true);
    if (!first.isEmpty())
        m_select->setEnabled(true);
}

// The columns shown (to "Dcr. Date") show their dates in the windows' one form; the hidden ones
// are handed over as stored.
void frmReceivableSearch::appendRows(const Rows &rows)
{
    // New rows go after those present, which lets the same method serve the first batch and the
    // later ones. Result column c lands in table column c + 1, leaving column 0 blank, so result
    // column 1 becomes "Adm. #" in column 2.
    const int at = m_list->rowCount();
    m_list->setRowCount(at + int(rows.count()));
    for (int r = 0; r < rows.count(); ++r)
        for (int c = 0; c < rows.columns().size() && c + 1 < Columns; ++c)
            m_list->setItem(at + r, c + 1,
                new QTableWidgetItem(c + 1 <= 8 ? Vb::ShownDateTime(rows.text(r, c)) : rows.text(r, c)));
}

void frmReceivableSearch::cmdSelect_Click()
{
    // currentRow() counts from 0 and is -1 with nothing picked, so the row passed on is 0 in that
    // case and is refused there.
    OpenReceivableEntry(m_list->currentRow() + 1);
}

void frmReceivableSearch::OpenReceivableEntry(int row)
{
    // QTableWidget returns null for a cell outside the table or without an item. Both read as
    // empty text, which makes the call below valid before the row has been checked.
    const auto cellOf = [this, row](int column) {
        const QTableWidgetItem *item = m_list->item(row - 1, column);
        return item ? item->text() : QString();
    };
    const QString idNum = cellOf(2).trimmed();
    // Nothing picked (an empty list, or no row chosen): there is nobody to charge.
    if (row < 1 || row > m_list->rowCount() || idNum.isEmpty())
        return;
    const SqlConnection &c = CurrentConnection();
    if (LateChargeGate::IsAccountClosed(c, idNum)) {
        Ui::MsgBox(LateChargeGate::closedText(), Ui::Information, QStringLiteral("Message"));
        return;
    }
    QStringList cells;
    // Column 0 is left out, so the list starts with "Hosp. #" at index 0 and holds 19 texts,
    // hidden columns included.
    for (int column = 1; column < Columns; ++column)
        cells << cellOf(column);
    // The key matches the Header property declared by frmReceivableEntry.
    Windows::showModal(QStringLiteral("frmReceivableEntry"),
        { { QStringLiteral("Header"), LateChargeGate::handOver(c, cells) } }, this, Windows::After::Nothing);
}

bool frmReceivableSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_search || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        UserAction::guarded(this, &frmReceivableSearch::LoadList)();
        return true;
    }
    if (key->key() == Qt::Key_Down) {
        // Down moves to the first row of a filled list. With an empty list the key is still
        // consumed and the focus stays in the box.
        if (m_list->isVisible() && m_list->rowCount() > 0) {
            m_list->setCurrentCell(0, 1);
            m_list->setFocus();
        }
        return true;
    }
    // The capital is inserted in place of the typed letter, and the event is consumed so that the
    // box does not add the small one too.
    if (!key->text().isEmpty() && key->text().at(0).isLower()) {
        m_search->insert(key->text().toUpper());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
