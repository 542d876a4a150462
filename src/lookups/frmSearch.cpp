/*
 * Runs a stored procedure chosen by the caller and lets the user pick one of its rows by typing or
 * by moving through the grid. Typed text goes in capitals into Criteria, and LoadList puts
 * Criteria into the arguments and refills the grid. In the other direction, moving to a row writes
 * its text into the search box without touching Criteria, so browsing does not start a search.
 * m_loading keeps these two directions apart while the grid is being filled. Query and Criteria
 * must be set before Form_Load, which runs the first search.
 */
#include "frmSearch.h"

#include "Departments.h"
#include "OPDRegistration.h"
#include "Pickers.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The widths below are written in twips; at 96 pixels to the inch, 1440 twips make 96 pixels, or
// 15 to one.
constexpr int SearchTwipsPerPixel = 15;
}

frmSearch::frmSearch(QWidget *parent)
    : PickDialog(parent)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint);
    m_lblTitle = new QLabel;
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    m_txtSearchStr = new QLineEdit;
    m_txtSearchStr->setObjectName(QStringLiteral("txtSearchStr"));
    m_txtSearchStr->setFont(bold);
    m_txtSearchStr->setStyleSheet(QStringLiteral("color: blue"));
    m_grid = RowsView::make(QStringLiteral("grdDispWindow"), this);
    // The doctors' lists name them whole and in parts (last, first and middle name): the window
    // grows to show the last column whole.
    Ui::keepColumnsInSight(m_grid);
    const auto [cmdSelect, cmdCancel] = PickList::makeSelectClose(
        this, m_grid, [this] { cmdSelect_Click(); }, [this] { reject(); }, QStringLiteral("&Cancel"),
        "cmdCancel");
    m_cmdSelect = cmdSelect;
    // Kept hidden: no list of this window offers the registration.
    auto *cmdRegister = PickList::makeButton(QStringLiteral("Register New Patient"), "cmdRegister");
    cmdRegister->setVisible(false);
    m_lblTotal = new QLabel(QStringLiteral("0"));
    m_lblTotal->setObjectName(QStringLiteral("lblTotal"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lblTitle);
    auto *search = new QHBoxLayout;
    search->addWidget(m_txtSearchStr, 1);
    search->addWidget(m_cmdSelect);
    search->addWidget(cmdCancel);
    layout->addLayout(search);
    auto *frame = new QGroupBox(QStringLiteral("Records List"));
    frame->setObjectName(QStringLiteral("fraDispWinFrame"));
    auto *inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(m_grid, 1);
    auto *lblTotalCap = new QLabel(QStringLiteral("Total Records:"));
    lblTotalCap->setObjectName(QStringLiteral("lblTotalCap"));
    auto *total = new QHBoxLayout;
    total->addWidget(lblTotalCap);
    total->addWidget(m_lblTotal);
    total->addStretch();
    total->addWidget(cmdRegister);
    inFrame->addLayout(total);
    layout->addWidget(frame, 1);
    resize(560, 420);

    // The search text is always in capitals; only what the user types runs the list again.
    connect(m_txtSearchStr, &QLineEdit::textEdited, this, [this](const QString &typed) {
        const QString upper = typed.toUpper();
        if (upper != typed) {
            // setText moves the cursor to the end, so its place is kept and put back; otherwise a
            // letter typed in the middle of a word would send the next one to the end. setText
            // does not emit textEdited, so this handler is not entered again.
            const int cursor = m_txtSearchStr->cursorPosition();
            m_txtSearchStr->setText(upper);
            m_txtSearchStr->setCursorPosition(cursor);
        }
        Criteria = upper;
        LoadList();
    });
    m_txtSearchStr->installEventFilter(this);
    connect(cmdRegister, &QPushButton::clicked, this, [this] { cmdRegister_Click(); });
    // The box follows the row the user moves to.
    RowsView::model(m_grid);
    // The connection belongs to the selection model the grid has now. A view that is given another
    // model gets a new selection model, which this connection would not follow.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this] { showCurrentRowText(); });
}

void frmSearch::Form_Load()
{
    Valid = false;
    setWindowTitle(SearchCaption);
    m_lblTitle->setText(SearchCaption);
    m_txtSearchStr->setText(Criteria);
    LoadList();
    // LoadList held back the box while it filled the grid, so the current row's text is shown
    // here, once, for the opening list. Criteria still holds the caller's text.
    showCurrentRowText();
    // Whole pixels after integer division: 1000 / 15 gives 66 for the resident doctors, 4150 / 15
    // gives 276 for every other caption. The caption is compared exactly, so rewording it at the
    // caller changes the width.
    m_grid->setColumnWidth(
        0, (SearchCaption == QLatin1String("Resident Doctors") ? 1000 : 4150) / SearchTwipsPerPixel);
    m_grid->setColumnWidth(1, 1500 / SearchTwipsPerPixel);
    m_txtSearchStr->setFocus();
    m_txtSearchStr->selectAll();
}

void frmSearch::LoadList()
{
    // Without a procedure name there is nothing to call, and first() below needs at least one
    // item.
    if (Query.isEmpty())
        return;
    // Works on a copy, so the "##" marks stay in Query for the next search. A Query of "P", "1",
    // "##" with Criteria "SMI" calls P with "1" and "SMI"; with empty Criteria the second argument
    // is an empty string.
    QStringList arguments = Query.mid(1);
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("##"), Criteria);
    try {
        const Rows found = CurrentConnection().callProc(Query.first(), arguments);
        // The list's own positioning leaves the text being typed alone.
        m_loading = true;
        PickList::fill(m_grid, found);
        m_loading = false;
    } catch (const RadError &e) {
        // The list keeps what it showed; the user may type on.
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    const int rows = RowsView::model(m_grid)->rowCount();
    m_cmdSelect->setEnabled(rows > 0);
    m_lblTotal->setText(QString::number(rows));
}

void frmSearch::showCurrentRowText()
{
    const RowsModel *model = RowsView::model(m_grid);
    const int row = RowsView::currentRow(m_grid);
    if (m_loading || row < 0 || model->columnCount() == 0)
        return;
    m_txtSearchStr->setText(model->index(row, 0).data().toString());
    // With the whole text selected, the next key the user types replaces the row's text and starts
    // a new search instead of adding to it.
    m_txtSearchStr->selectAll();
}

void frmSearch::cmdSelect_Click()
{
    const RowsModel *model = RowsView::model(m_grid);
    const int row = RowsView::currentRow(m_grid);
    // The code is in the second column, so a result with a single column cannot be picked from.
    if (row < 0 || model->columnCount() < 2)
        return;
    ResultCode = model->index(row, 1).data().toString();
    choose();
}

// The list is neither read again nor closed afterwards.
void frmSearch::cmdRegister_Click()
{
    ModFunc::OpenOPDRegistration(m_txtSearchStr->text(), this, Ui::Critical);
}

bool frmSearch::eventFilter(QObject *watched, QEvent *event)
{
    // Both keys are consumed here. Down hands the keyboard to the grid; Enter picks the current
    // row, and does nothing while Select is disabled, instead of going on to the dialog, where it
    // could press a default button.
    if (watched == m_txtSearchStr && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down) {
            m_grid->setFocus();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_cmdSelect->isEnabled())
                cmdSelect_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
