/*
 * Searches a department's requests by last name or slip number and lets the user mark one or more
 * lines of a single slip. Form_Load must run before the first search, as it fills the search modes
 * and the default department. SearchRequests empties the grid and has appendRequests add rows
 * batch by batch. Clicks then toggle a mark held in the grid's own cells, which markedSlip and
 * cmdSelect_Click read back. Selecting joins the marked request numbers into the result fields and
 * ends with choose().
 */
#include "frmSearchRequest.h"

#include "BusyCursor.h"
#include "DepartmentOptions.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "ListWindows.h"
#include "Pickers.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Column 1 has no heading because it holds the request number, which is read by cmdSelect_Click
// but kept hidden.
const char *const Headers[] = { "", "", "Slip #", "Adm #", "Last Name", "First Name", "Middle Name", "Code",
    "Description", "Date", "" };
// Widths are divided by 15 to give pixels, so 1000 becomes 66; a width of 0 hides the column. The
// entries must stay in step with Headers.
const int Widths[] = { 300, 0, 1000, 1000, 1750, 1750, 1750, 0, 2700, 3000, 0 };

// Every typed letter goes in as a capital.
class UpperCaseBox : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    // Either callback may be left empty; its key is then swallowed without effect.
    std::function<void()> onEnter;
    std::function<void()> onDown;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // Returning without calling the base class keeps Enter inside the box, so the dialog
        // doesn't also act on it.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            if (onEnter)
                onEnter();
            return;
        }
        if (e->key() == Qt::Key_Down) {
            if (onDown)
                onDown();
            return;
        }
        // insert() replaces any selected text, as ordinary typing does. Backspace, arrows and Ctrl
        // shortcuts carry no printable text, so they fall through to the base class.
        if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
            insert(e->text().toUpper());
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

// A slip number: two letters, then digits up to the last character.
bool isSlipNumber(const QString &text)
{
    if (text.size() <= 3)
        return false;
    // Only the middle is tested: the first two characters and the last are skipped. "AB1234C" has
    // 7 characters, so mid(2, 4) gives "1234" and passes; "SANTOS" gives "NTO" and fails. Text of
    // three characters or fewer leaves no middle to test.
    bool numeric = false;
    (void)text.mid(2, text.size() - 3).toDouble(&numeric);
    return numeric;
}

} // namespace

frmSearchRequest::frmSearchRequest(QWidget *parent)
    : PickDialog(parent)
{
    setObjectName(QStringLiteral("frmSearchRequest"));
    setWindowTitle(QString());
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("Label6"));
    m_title->setStyleSheet(
        QStringLiteral("background: #808080; color: white; font-weight: bold; padding: 4px;"));
    layout->addWidget(m_title);

    m_departments = DepartmentOptions::make(layout, this, [this](int i) { optDepartment_Click(i); });

    auto *search = new QHBoxLayout;
    m_cmbSearch = new QComboBox(this);
    m_cmbSearch->setObjectName(QStringLiteral("cmbSearch"));
    auto *box = new UpperCaseBox(this);
    box->onEnter = [this] { SearchRequests(); };
    // The grid is created further down; the lambda captures this and reads m_grid only when the
    // key is pressed.
    box->onDown = [this] { m_grid->setFocus(); };
    m_txtSearch = box;
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    auto *cmdSearch = new QPushButton(QStringLiteral("Search"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    connect(cmdSearch, &QPushButton::clicked, this, &frmSearchRequest::SearchRequests);
    search->addWidget(m_cmbSearch);
    search->addWidget(m_txtSearch, 1);
    search->addWidget(cmdSearch);
    layout->addLayout(search);

    m_grid = new QTableWidget(0, Columns, this);
    m_grid->setObjectName(QStringLiteral("grdTable"));
    Ui::keepColumnsInSight(m_grid);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // Built-in sorting stays off because it would move rows while appendRequests is still filling
    // them by index. The header handler below sorts on request instead.
    m_grid->setSortingEnabled(false);
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { grdTable_Click(row); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        const Qt::SortOrder order = m_grid->horizontalHeader()->sortIndicatorSection() == column
                && m_grid->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
        // The sort only orders rows already in the grid, so the batches not yet scrolled to are
        // read first; otherwise later ones would land unsorted at the bottom.
        PickList::readRemainingBatches(m_grid);
        m_grid->sortItems(column, order);
        m_grid->horizontalHeader()->setSortIndicator(column, order);
    });
    layout->addWidget(m_grid, 1);

    layout->addWidget(new QLabel(QStringLiteral("Guideline: Click on the Grid to select an item. "
                                                "Click on the header/column to sort the list"),
        this));
    auto *buttons = new QHBoxLayout;
    m_cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    m_cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    auto *cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(m_cmdSelect, &QPushButton::clicked, this, &frmSearchRequest::cmdSelect_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmSearchRequest::cmdClose_Click);
    buttons->addStretch();
    buttons->addWidget(m_cmdSelect);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    // Push buttons in a QDialog are auto-default, so without this Enter pressed elsewhere in the
    // dialog could trigger one of them.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    resize(785, 556);
}

void frmSearchRequest::Form_Load()
{
    m_cmbSearch->clear();
    m_cmbSearch->addItems({ QStringLiteral("Last Name"), QStringLiteral("ChargeSlip #") });
    m_cmbSearch->setCurrentIndex(0);
    m_title->setText(FormTitle + QStringLiteral("     "));
    m_txtSearch->setText(Criteria);
    // A caller may pass either kind of criteria; one shaped like a slip number switches the box
    // from last name to slip search. Nothing is searched until the user asks.
    if (isSlipNumber(Criteria))
        m_cmbSearch->setCurrentIndex(1);
    // A department set by the caller wins; the global one is only the fallback.
    if (RevenueID.isEmpty())
        RevenueID = G().gRevenueID;
    if (G().gUnifiedSections) {
        DepartmentOptions::fill(m_departments);
        for (QRadioButton *b : m_departments) {
            if (!b->isHidden() && DepartmentOptions::tag(b) == RevenueID)
                b->setChecked(true);
        }
    }
    m_grid->setRowCount(0);
    m_grid->setHorizontalHeaderLabels([] {
        QStringList h;
        for (const char *t : Headers)
            h.append(QLatin1String(t));
        return h;
    }());
    for (int i = 0; i < Columns; ++i) {
        m_grid->setColumnWidth(i, Widths[i] / 15);
        m_grid->setColumnHidden(i, Widths[i] == 0);
    }
    m_cmdSelect->setEnabled(false);
    m_txtSearch->selectAll();
    m_txtSearch->setFocus();
}

void frmSearchRequest::optDepartment_Click(int index)
{
    // The index counts from 1, the button list from 0.
    const QString code = DepartmentOptions::tag(m_departments.at(index - 1));
    // When the switch is refused, RevenueID keeps its value and searches stay on the old
    // department. After a switch the rows already listed remain until the next search.
    if (!StoredProcs::SwitchDepartment(code))
        return;
    StoredProcs::LoadDepartmentSettings(G().gRevenueID);
    RevenueID = G().gRevenueID;
}

void frmSearchRequest::SearchRequests()
{
    m_grid->setRowCount(0);
    // Section -1 means no sorted column, since the new rows come in the order the list returns
    // them.
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // No last name looks like a slip number: one typed while the box searches by name is a slip's.
    if (isSlipNumber(m_txtSearch->text().trimmed()))
        m_cmbSearch->setCurrentIndex(1);
    BusyCursor busy;
    try {
        // Mode "2" searches by slip number, "1" by last name.
        const QString mode = m_cmbSearch->currentIndex() == 1 ? QStringLiteral("2") : QStringLiteral("1");
        // The first batch at once, the rest as the user scrolls to them.
        const auto batch = PickList::procedureBatches(SP.trimmed(), { mode, RevenueID, m_txtSearch->text() });
        PickList::appendInBatches(
            m_grid, batch, [this](const Rows &rows) { appendRequests(rows); }, batch(0));
    } catch (const RadError &e) {
        // appendRequests turns repainting off while it works; an error thrown midway would
        // otherwise leave the grid frozen.
        m_grid->setUpdatesEnabled(true);
        // Gives the normal cursor back before the message box waits for the user.
        busy.release();
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        m_cmdSelect->setEnabled(false);
        return;
    }
    m_cmdSelect->setEnabled(m_grid->rowCount() > 0);
    if (m_grid->rowCount() == 0) {
        busy.release();
        const QString by
            = m_cmbSearch->currentIndex() == 1 ? QStringLiteral("charge slip") : QStringLiteral("last name");
        Ui::MsgBox(
            QStringLiteral("No request found for the %1 \"%2\".").arg(by, m_txtSearch->text().trimmed()),
            Ui::Information, Ui::appTitle());
    }
}

void frmSearchRequest::appendRequests(const Rows &rows)
{
    m_grid->setUpdatesEnabled(false);
    // Each batch goes below the rows already there: with 50 rows present and 20 arriving, the
    // count becomes 70 and filling starts at row 50.
    const int first = m_grid->rowCount();
    m_grid->setRowCount(first + int(rows.count()));
    for (int i = 0; i < rows.count(); ++i) {
        const int r = first + i;
        // Grid column n takes the list's column n - 1, because grid column 0 is the tick box. A
        // list with fewer columns leaves the remaining cells without items.
        for (int col = 1; col <= DateColumn && col - 1 < rows.columns().size(); ++col) {
            const QString value = rows.text(i, col - 1);
            m_grid->setItem(
                r, col, col == DateColumn ? ModFunc::DateCell(value) : new QTableWidgetItem(value));
        }
        // Both cells must exist before setMark runs, as it writes to them without a null check.
        m_grid->setItem(r, 0, new QTableWidgetItem);
        m_grid->setItem(r, MarkColumn, new QTableWidgetItem);
        m_grid->setRowHeight(r, 280 / 15);
        setMark(r, false);
    }
    m_grid->setUpdatesEnabled(true);
}

// The hidden mark column holds the state, "1" for marked and "2" for not; the tick box and the
// black or blue text only display it. Keeping it in the row lets it move along when the grid is
// sorted.
void frmSearchRequest::setMark(int row, bool marked)
{
    m_grid->item(row, MarkColumn)->setText(marked ? QStringLiteral("1") : QStringLiteral("2"));
    m_grid->item(row, 0)->setText(marked ? QStringLiteral("\u2611") : QStringLiteral("\u2610"));
    const QColor colour = marked ? QColor(0, 0, 0) : QColor(0, 0, 255);
    for (int col = 1; col < Columns; ++col) {
        if (QTableWidgetItem *item = m_grid->item(row, col))
            item->setForeground(colour);
    }
}

bool frmSearchRequest::isMarked(int row) const
{
    const QTableWidgetItem *item = m_grid->item(row, MarkColumn);
    return item && item->text() == QLatin1String("1");
}

// Returns the slip of the first marked row, which speaks for all of them because grdTable_Click
// refuses to mix slips.
QString frmSearchRequest::markedSlip() const
{
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        if (isMarked(r))
            return m_grid->item(r, 2) ? m_grid->item(r, 2)->text().trimmed() : QString();
    }
    return {};
}

void frmSearchRequest::grdTable_Click(int row)
{
    if (row < 0 || row >= m_grid->rowCount())
        return;
    const QString slip = markedSlip();
    const QString clicked = m_grid->item(row, 2) ? m_grid->item(row, 2)->text().trimmed() : QString();
    // Asked separately because markedSlip returns an empty string both when nothing is marked and
    // when the marked row has no slip number.
    const bool anyMarked = [this] {
        for (int r = 0; r < m_grid->rowCount(); ++r) {
            if (isMarked(r))
                return true;
        }
        return false;
    }();
    // With a row of slip AB100A marked, a click on AB200A is refused, while another AB100A row is
    // added. A marked row always matches its own slip, so it can be unmarked.
    if (anyMarked && slip != clicked) {
        Ui::MsgBox(QStringLiteral("Cannot Process with different Chargeslip Number."), Ui::OKOnly, QString());
        return;
    }
    setMark(row, !isMarked(row));
    m_grid->setCurrentCell(row, 1);
}

void frmSearchRequest::cmdSelect_Click()
{
    if (m_grid->rowCount() == 0)
        return;
    QStringList numbers;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        // Marked rows without a request number are left out, so the result can be empty even
        // though something is marked.
        if (isMarked(r) && m_grid->item(r, 1) && !m_grid->item(r, 1)->text().isEmpty())
            numbers.append(m_grid->item(r, 1)->text());
    }
    // Numbers are joined in the grid's present order, for example "501|502".
    ResultCode = numbers.join(QLatin1Char('|'));
    RequestNumbers = ResultCode;
    if (ResultCode.isEmpty()) {
        Ui::MsgBox(QStringLiteral("There was a problem loading Item/Exam RequestNumber."), Ui::Information,
            QStringLiteral("ERROR"));
        return;
    }
    chargeslip = markedSlip();
    // In cancel mode a slip starting with "OR" counts as paid and is turned away, leaving the
    // dialog open for another choice.
    if (CancelMode && chargeslip.startsWith(QLatin1String("OR"))) {
        Ui::MsgBox(
            QStringLiteral("You are not allowed to cancel paid transactions. Please coordinate to cashier "
                           "for the cancellation/adjustment of OR."),
            Ui::Information, QStringLiteral("Message"));
        return;
    }
    choose();
}
