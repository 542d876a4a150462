/*
 * Shows the supplies grid in a panel over the window and turns clicks and keys into changes of
 * m_supplies, which holds the real values; refresh copies them to the table. A single line edit,
 * m_entry, is laid over the cell being typed in, with m_editRow, m_editColumn and m_before
 * remembering where it is and what Escape brings back. Enter checks the cell and moves on, while
 * going to another cell or control ends the entry through leaveEntry. m_filling keeps the table's
 * own change signal quiet while code fills it or moves the current cell.
 */
#include "ResultSuppliesPanel.h"

#include "Components.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "Rows.h"
#include "Ui.h"
#include "Vb.h"
#include "clsRadioRevenueCode.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

ResultSuppliesPanel::ResultSuppliesPanel(QDialog *window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("suppliesPanel"));
    m_panel = new QFrame(window);
    m_panel->setObjectName(QStringLiteral("picSupplies"));
    m_panel->setFrameShape(QFrame::Box);
    m_panel->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(m_panel);
    auto *title = new QHBoxLayout;
    title->addWidget(new QLabel(QStringLiteral("Supplies"), m_panel), 1);
    m_revenueId = new QLineEdit(m_panel);
    m_revenueId->setObjectName(QStringLiteral("txtRevenueID"));
    m_revenueId->setReadOnly(true);
    m_revenueId->setMaximumWidth(80);
    title->addWidget(m_revenueId);
    auto *close = new QPushButton(QStringLiteral("Close"), m_panel);
    close->setObjectName(QStringLiteral("Image11"));
    connect(close, &QPushButton::clicked, this, &ResultSuppliesPanel::Image11_Click);
    title->addWidget(close);
    layout->addLayout(title);
    m_grid = new QTableWidget(m_panel);
    m_grid->setObjectName(QStringLiteral("grdSupplies"));
    // The table's built-in editing is off, so typing reaches a cell only through m_entry and its
    // key rules.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    layout->addWidget(m_grid);
    // The editor is a child of the viewport because visualRect, used to place it, answers in
    // viewport coordinates.
    m_entry = new QLineEdit(m_grid->viewport());
    m_entry->setObjectName(QStringLiteral("txtEntry"));
    m_entry->hide();
    m_entry->installEventFilter(this);
    // textEdited, unlike textChanged, is not sent for setText, so placing the editor on a cell
    // does not write to the model.
    connect(m_entry, &QLineEdit::textEdited, this, [this](const QString &text) {
        // The cell follows the editor as it is typed in.
        m_supplies.setCell(m_editRow, m_editColumn, text);
        if (QTableWidgetItem *item = m_grid->item(m_editRow - 1, m_editColumn))
            item->setText(text);
    });
    // Clicking the cell that is already current sends no currentCellChanged, so the click needs
    // its own connection. When a click does change the cell both run, and the second finds the
    // editor already open there and only sets the focus.
    connect(m_grid, &QTableWidget::cellClicked, this, [this] { grdSupplies_EnterCell(); });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_filling) {
            // The old cell is finished first, while m_editRow and m_editColumn still point to it;
            // entering the new cell overwrites them.
            leaveEntry();
            grdSupplies_EnterCell();
        }
    });
    m_panel->resize(640, 260);
    m_panel->move(10, 230);
    m_panel->hide();
    m_lookups = defaultLookups();
}

ResultSupplies::Lookups ResultSuppliesPanel::defaultLookups() const
{
    ResultSupplies::Lookups l;
    // Validate leaves its answer in the shared object's fields, so they are copied out at once.
    l.department = [](const QString &code) -> std::optional<ResultSupplies::SupplyDepartment> {
        clsRadioRevenueCode &revenue = SharedRevenueCode();
        if (!revenue.Validate(code))
            return std::nullopt;
        return ResultSupplies::SupplyDepartment { revenue.RevenueID, revenue.Revenue, revenue.LocationID,
            revenue.InventoryCode };
    };
    l.pick = [](const QString &title, const QString &text, const QString &location) {
        if (!G().gListDrugs)
            throw RadError(QStringLiteral("The supply list component is not loaded."));
        // The list component is held in the globals, so its title and mode are set again before
        // each showing.
        G().gListDrugs->ListTitle = title;
        G().gListDrugs->DrugsORCSR = false;
        return G().gListDrugs->ShowList(text, true, location);
    };
    l.find = [](const QString &code, const QString &location) -> std::optional<QString> {
        if (!G().gDrugSearch)
            throw RadError(QStringLiteral("The drug component is not loaded."));
        // Drug is read only after SearchDrug has succeeded; a failed search becomes an empty
        // optional, which LookupSupply reports as false.
        if (!G().gDrugSearch->SearchDrug(code, location))
            return std::nullopt;
        return G().gDrugSearch->Drug.DrugName;
    };
    return l;
}

void ResultSuppliesPanel::InitSuppliesGrid()
{
    const QStringList headings = ResultSupplies::headings();
    const QList<int> widths = ResultSupplies::widthsTwips();
    // The columns must exist before the labels are set, and widths must have one entry for each of
    // them.
    m_grid->setColumnCount(ResultSupplies::Count);
    m_grid->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < ResultSupplies::Count; ++c) {
        // Location, InventoryCode and ExamCode have width 0 and are hidden, but the look-ups and
        // the postings still use what they hold.
        m_grid->setColumnHidden(c, widths.at(c) == 0);
        if (widths.at(c) > 0)
            m_grid->setColumnWidth(c, Vb::TwipsToPixels(widths.at(c)));
    }
    refresh();
}

void ResultSuppliesPanel::refresh()
{
    // Table row r - 1 shows model row r. Existing items are reused and only their text changes.
    // The flag is cleared at the end whatever it was before, so a caller that needs it set must
    // set it after calling refresh.
    m_filling = true;
    m_grid->setRowCount(m_supplies.rowCount());
    for (int r = 1; r <= m_supplies.rowCount(); ++r) {
        for (int c = 0; c < ResultSupplies::Count; ++c) {
            QTableWidgetItem *item = m_grid->item(r - 1, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_grid->setItem(r - 1, c, item);
            }
            item->setText(m_supplies.cell(r, c));
        }
    }
    m_filling = false;
}

void ResultSuppliesPanel::LoadExamSupplies(
    const QString &examCode, const QString &department, const QString &mark)
{
    // The exam code is set before loading so that the blank row appended below the supplies
    // carries it too. A database error is not caught here and goes on to the caller.
    m_supplies.setExamCode(examCode);
    m_supplies.LoadExamSupplies(CurrentConnection(), examCode, department, mark);
    refresh();
}

void ResultSuppliesPanel::cmdSupplies_Click()
{
    // isHidden looks at the panel's own state; isVisible would also be false while the window
    // itself is not shown.
    if (!m_panel->isHidden()) {
        m_panel->hide();
        return;
    }
    m_panel->show();
    // The panel shares the window with other widgets and must be lifted above them to be seen.
    m_panel->raise();
}

void ResultSuppliesPanel::Image11_Click()
{
    // Only the panel goes away; the rows stay in m_supplies for a later posting.
    m_panel->hide();
}

void ResultSuppliesPanel::txtRevenueID_GotFocus()
{
    try {
        const Rows rows = ResultSupplies::sectionDepartments(CurrentConnection(), m_sectionForm);
        const int row = m_grid->currentRow() + 1;
        // A section with exactly one issuing department needs no choice. The box then shows the
        // code the look-up returned, not the one sent to it.
        if (rows.count() == 1) {
            m_revenueId->setText(rows.text(0, u"RevenueID"));
            if (!m_revenueId->text().isEmpty()
                && m_supplies.SetRowDepartment(row, m_revenueId->text(), m_lookups))
                m_revenueId->setText(m_supplies.cell(row, ResultSupplies::Department));
        }
        // Reached with an empty box when there was no single department: the look-up gets an empty
        // code and decides. A department still shown from an earlier row skips this step.
        if (m_revenueId->text().isEmpty() && m_supplies.SetRowDepartment(row, QString(), m_lookups))
            m_revenueId->setText(m_supplies.cell(row, ResultSupplies::Department));
        refresh();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly);
    }
}

void ResultSuppliesPanel::grdSupplies_EnterCell()
{
    // With no current cell currentRow is -1, which makes row 0 and ends the method below.
    const int row = m_grid->currentRow() + 1;
    const int column = m_grid->currentColumn();
    if (row < 1 || column < 0)
        return;
    // A click on the cell being typed in leaves its typing alone.
    if (!m_entry->isHidden() && row == m_editRow && column == m_editColumn) {
        m_entry->setFocus();
        return;
    }
    // The section's department is tried first; the user's own revenue code further down is used
    // only if the cell is still empty after that.
    if (column == ResultSupplies::Department && m_supplies.cell(row, column).trimmed().isEmpty()) {
        txtRevenueID_GotFocus();
        if (m_supplies.cell(row, column).trimmed().isEmpty()) {
            m_supplies.setCell(row, column, m_revenueId->text());
            refresh();
        }
    }
    if (ResultSupplies::locked(column))
        return;
    // The editor's focus: an empty department takes the department's own code, and a quantity
    // not yet given starts at one.
    if (column == ResultSupplies::Department && m_supplies.cell(row, column).isEmpty())
        m_supplies.setCell(row, column, G().gRevenueID);
    if (column == ResultSupplies::Quantity && Vb::Val(m_supplies.cell(row, column)) == 0)
        m_supplies.setCell(row, column, QStringLiteral("1"));
    refresh();
    m_editRow = row;
    m_editColumn = column;
    // Taken after the defaults are filled in, so Escape on a new quantity goes back to "1" and not
    // to an empty cell.
    m_before = m_supplies.cell(row, column);
    m_entry->setText(m_before);
    // What the cell holds (the 1 a quantity starts at) is replaced by typing.
    m_entry->selectAll();
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row - 1, column));
    // A cell rectangle without width would make the editor invisible, so it then keeps its present
    // width.
    m_entry->setGeometry(
        cell.left(), cell.top(), cell.width() > 0 ? cell.width() : m_entry->width(), cell.height());
    m_entry->show();
    m_entry->setFocus();
}

// Returns true when the editor should take the key itself and false when the key has been dealt
// with or dropped.
bool ResultSuppliesPanel::txtEntry_KeyPress(QChar key)
{
    const int row = m_grid->currentRow() + 1;
    const int column = m_grid->currentColumn();
    if (key == QChar(13)) {
        if (column == ResultSupplies::Quantity) {
            const QString quantity = ResultSupplies::quantityOnEnter(m_entry->text());
            m_entry->setText(quantity);
            m_supplies.setCell(row, column, quantity);
        }
        // Department and Code move on only if their look-up succeeds; any other column closes the
        // editor and moves at once.
        if (ResultSupplies::validatesOnEnter(column)) {
            CommitCell(m_supplies.cell(row, column));
        } else {
            m_entry->hide();
            moveNextCell();
        }
        return false;
    }
    if (key == QChar(27)) {
        cancelEntry();
        return false;
    }
    const std::optional<QChar> filtered = ResultSupplies::filterKey(column, key);
    if (!filtered)
        return false;
    // The editor would insert the key as typed, so a changed one is put in here and the event is
    // stopped: "a" in the Code column becomes "A". An unchanged key returns true, and the
    // textEdited handler stores it.
    if (*filtered != key) {
        m_entry->insert(QString(*filtered));
        m_supplies.setCell(row, column, m_entry->text());
        refresh();
        return false;
    }
    return true;
}

bool ResultSuppliesPanel::lookUp(int row, int column, const QString &text)
{
    bool ok = false;
    try {
        if (column == ResultSupplies::Department) {
            ok = m_supplies.SetRowDepartment(row, text, m_lookups);
            if (ok)
                m_revenueId->setText(m_supplies.cell(row, column));
        } else if (column == ResultSupplies::Code) {
            // Set before LookupSupply runs, so the selected department is that of this row while
            // the list or the search works.
            G().gSelectedRevenueID = m_supplies.cell(row, ResultSupplies::Department);
            ok = m_supplies.LookupSupply(row, text, m_lookups);
            // Only the supply gets a message here; a refused department has already been explained
            // by its own look-up.
            if (!ok)
                Ui::MsgBox(QStringLiteral("Supply not found on file."), Ui::Information);
        }
    } catch (const RadError &e) {
        // A missing component or a failed call ends as a message and false, so callers treat it
        // like a refused text. The row is unchanged, since both methods write only after their
        // look-ups have answered.
        Ui::MsgBox(e.description(), Ui::OKOnly);
        return false;
    }
    return ok;
}

bool ResultSuppliesPanel::CommitCell(const QString &text)
{
    const bool ok = lookUp(m_grid->currentRow() + 1, m_grid->currentColumn(), text);
    refresh();
    // After a refusal the editor stays open with the typed text, ready to be corrected.
    if (!ok)
        return false;
    m_entry->hide();
    moveNextCell();
    return true;
}

void ResultSuppliesPanel::cancelEntry()
{
    if (m_entry->isHidden())
        return;
    m_entry->hide();
    // The cell has followed the typing, so hiding the editor alone would keep the new text: with
    // "2" changed to "25", this puts "2" back.
    m_supplies.setCell(m_editRow, m_editColumn, m_before);
    refresh();
}

void ResultSuppliesPanel::leaveEntry()
{
    if (m_entry->isHidden())
        return;
    // Closed first: a look-up's message takes the focus from it without leaving it again.
    m_entry->hide();
    const int row = m_editRow, column = m_editColumn;
    const QString text = m_supplies.cell(row, column);
    if (column == ResultSupplies::Quantity)
        m_supplies.setCell(row, column, ResultSupplies::quantityOnEnter(text));
    else if (text != m_before && ResultSupplies::validatesOnEnter(column) && !lookUp(row, column, text))
        m_supplies.setCell(row, column, m_before);
    refresh();
}

void ResultSuppliesPanel::moveNextCell()
{
    const auto [row, column] = m_supplies.nextCell(m_grid->currentRow() + 1, m_grid->currentColumn());
    // nextCell may have appended a row to the model, and the table must have it before
    // setCurrentCell can go there.
    refresh();
    // With the signal quiet the new cell is entered once, by the call below. The old entry needs
    // no leaving, as both callers hide the editor first.
    m_filling = true;
    m_grid->setCurrentCell(row - 1, column);
    m_filling = false;
    grdSupplies_EnterCell();
}

bool ResultSuppliesPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The focus going to another control leaves the cell (a click on the grid moves the editor
    // itself; a message box or list the look-up opens leaves nothing).
    if (watched == m_entry && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool toGrid = QApplication::focusWidget() == m_grid;
        if (!toGrid
            && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason))
            leaveEntry();
        return QObject::eventFilter(watched, event);
    }
    if (watched == m_entry && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        QChar ch;
        // Return and the keypad's Enter both become 13, so the key method has one code to test.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            ch = QChar(13);
        else if (key->key() == Qt::Key_Escape)
            ch = QChar(27);
        else if (!key->text().isEmpty())
            ch = key->text().at(0);
        else
            return false;
        // The sense turns round: a filter returns true to stop an event. Enter and Escape
        // therefore end here and do not reach the dialog, where they would press the default
        // button or close the window.
        return !txtEntry_KeyPress(ch);
    }
    return QObject::eventFilter(watched, event);
}
