/*
 * Searches the procedures by text and opens the chosen one in frmSOPDetails. Form_Load must follow
 * construction, because it sets up the columns that Load_SOP fills; after that, each change of the
 * search text runs the query again. Select, a double-click and Enter in the grid all end in
 * cmdSelect_Click, which hands the row's texts to the details window. The global gSOPCloseList
 * carries the answer back on whether this list should close too.
 */
#include "frmSOP.h"

#include "ColorScheme.h"
#include "Departments.h"
#include "Globals.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "frmSOPDetails.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Set to false before the details window opens and read after it closes; true makes the list close
// as accepted.
bool gSOPCloseList = false;

namespace {
constexpr int Columns = 6;
// A width of 0 hides the column. The hidden ones still carry data: cmdSelect_Click reads columns 3
// and 4 for the details window.
const int Widths[Columns] = { 0, 6000, 1800, 0, 0, 0 }; // twips
} // namespace

frmSOP::frmSOP(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSOP"));
    setWindowTitle(QStringLiteral("Search Standard Operating Procedure"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto *layout = new QVBoxLayout(this);
    auto *searchRow = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Search:"));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("txtSearch"));
    label->setBuddy(m_search);
    searchRow->addWidget(label);
    searchRow->addWidget(m_search, 1);
    layout->addLayout(searchRow);
    m_grid = new QTableWidget;
    m_grid->setObjectName(QStringLiteral("grdSOP"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    layout->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_select = new QPushButton(QStringLiteral("&Select"));
    m_select->setObjectName(QStringLiteral("cmdSelect"));
    m_close = new QPushButton(QStringLiteral("&Close"));
    m_close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(m_select);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    // At 15 twips to the pixel, this gives 560 by 360 pixels.
    resize(8400 / 15, 5400 / 15);

    m_search->installEventFilter(this);
    m_grid->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, UserAction::guarded([this] { Load_SOP(); }));
    connect(
        m_grid, &QTableWidget::cellDoubleClicked, this, UserAction::guarded([this] { cmdSelect_Click(); }));
    connect(m_select, &QPushButton::clicked, this, UserAction::guarded([this] { cmdSelect_Click(); }));
    connect(m_close, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmSOP::Form_Load()
{
    if (ColorScheme::enabled())
        ColorScheme::paintBackground(this, ColorScheme::stored().back);
    InitGrid();
    Load_SOP();
}

void frmSOP::InitGrid()
{
    // clear() also removes the header items, so the labels are set again below.
    m_grid->clear();
    m_grid->setRowCount(0);
    m_grid->setColumnCount(Columns);
    m_grid->setHorizontalHeaderLabels({ QStringLiteral(" "), QStringLiteral("SOP Title "),
        QStringLiteral("SOP Code "), QString(), QString(), QString() });
    for (int col = 0; col < Columns; ++col) {
        // 6000 twips become 400 pixels for the title, and 1800 become 120 for the code.
        m_grid->setColumnWidth(col, Widths[col] / 15);
        m_grid->setColumnHidden(col, Widths[col] == 0);
    }
}

void frmSOP::Load_SOP()
{
    const Rows rows = CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_LoadSOP"),
        { G().gListedRevenueID, m_search->text(), QStringLiteral("1") });
    if (rows.isEmpty())
        return;
    m_grid->setRowCount(rows.count());
    const char16_t *columns[] = { u"SOPTitle", u"SOPCode", u"QPNumber", u"SOPDescription", u"Department" };
    for (int row = 0; row < rows.count(); ++row) {
        m_grid->setItem(row, 0, new QTableWidgetItem);
        // Here col counts the fields, which sit one column further right in the grid: field 0,
        // SOPTitle, goes to column 1. So the alignment test for 1 below means SOPCode, shown in
        // column 2.
        for (int col = 0; col < 5; ++col) {
            auto *item = new QTableWidgetItem(rows.text(row, columns[col]));
            item->setTextAlignment(
                col == 1 ? Qt::AlignLeft | Qt::AlignBottom : Qt::AlignLeft | Qt::AlignVCenter);
            m_grid->setItem(row, col + 1, item);
        }
        // Moves with each row, so the last one ends up current: with three rows, row 2. Column 1
        // is used because column 0 is hidden.
        m_grid->setCurrentCell(row, 1);
    }
}

void frmSOP::cmdSelect_Click()
{
    frmSOPDetails details(this);
    const int row = m_grid->currentRow();
    // Gives an empty text when no row is current or the cell has no item, so the details window
    // then opens with blank boxes.
    const auto cell = [&](int col) {
        const QTableWidgetItem *item = row >= 0 ? m_grid->item(row, col) : nullptr;
        return item ? item->text() : QString();
    };
    details.txtSOPCode()->setText(cell(2));
    details.txtSOPNumber()->setText(cell(3));
    details.txtTitle()->setText(cell(1));
    details.txtDescription()->setPlainText(cell(4));
    // Reset before each opening, so a true left by an earlier one cannot close the list.
    gSOPCloseList = false;
    details.Form_Load();
    Ui::ShowModal(&details);
    if (gSOPCloseList)
        accept();
}

void frmSOP::cmdClose_Click()
{
    reject();
}

bool frmSOP::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Down in the search box goes to the first row, from where Enter opens it.
        if (watched == m_search && key == Qt::Key_Down) {
            m_grid->setFocus();
            if (m_grid->rowCount() > 0)
                m_grid->setCurrentCell(0, 1);
            return true;
        }
        // Return and the keypad's Enter are separate keys in Qt. Returning true keeps the key from
        // also reaching the dialog's default button.
        if (watched == m_grid && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            cmdSelect_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
