/*
 * Shows the last file number of the department and lists file numbers in one of four ways.
 * Form_Load has to follow construction, since it reads the last number, fills the display box and
 * starts the first listing. The position in the display box picks the listing and is also the
 * value handed to the enquiry. The first two choices list at once, while the two searches wait for
 * Enter in the search box.
 */
#include "frmFileNumbers.h"

#include "BusyCursor.h"
#include "Departments.h"
#include "FileNumberEnquiry.h"
#include "Globals.h"
#include "Pickers.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frmFileNumbers::frmFileNumbers(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmFileNumbers"));
    setWindowTitle(QStringLiteral("File Numbers Used"));
    auto *body = new QVBoxLayout(this);
    const PickList::Band band = PickList::makeBand(QStringLiteral("File Numbers Used     "));
    body->addWidget(band.band);
    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Last Number Used:")), 0, 0);
    m_last = new QLabel(QStringLiteral("00-000000"));
    m_last->setObjectName(QStringLiteral("lblLastNumber"));
    QFont bold = m_last->font();
    bold.setBold(true);
    m_last->setFont(bold);
    top->addWidget(m_last, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Display Type:")), 1, 0);
    m_display = new QComboBox;
    m_display->setObjectName(QStringLiteral("cmbDisplay"));
    m_display->setEditable(false);
    top->addWidget(m_display, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Search:")), 2, 0);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("txtSearch"));
    // The filter has to see Enter before the line edit and the dialog do; eventFilter turns it
    // into a search.
    m_search->installEventFilter(this);
    PickList::upperCaseTyping(m_search);
    top->addWidget(m_search, 2, 1);
    top->setColumnStretch(1, 1);
    body->addLayout(top);
    m_grid = RowsView::make(QStringLiteral("grdTable"), this);
    body->addWidget(m_grid, 1);
    auto *close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    body->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &frmFileNumbers::cmdClose_Click);
    // The activated signal comes only from the user's own choice, not from setCurrentIndex, which
    // is why Form_Load calls cmbDisplay_Click itself.
    connect(m_display, &QComboBox::activated, this, UserAction::guarded([this] { cmbDisplay_Click(); }));
    PickList::applyColourScheme(nullptr, band);
    resize(620, 460);
    // The file numbers show every column before the list scrolls sideways.
    Ui::keepColumnsInSight(m_grid);
}

void frmFileNumbers::Form_Load()
{
    try {
        m_last->setText(FileNumberEnquiry::lastNumber(CurrentConnection(), G().gRevenueID));
    } catch (const RadError &e) {
        // After a failed read the label is blank, so the 00-000000 it was built with is not taken
        // for a real number. The rest of the form still loads.
        m_last->clear();
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
    // The order is fixed by the code that uses it: ListFileNumbers passes the index on, and
    // cmbDisplay_Click takes 0 and 1 as plain lists, 2 and 3 as searches.
    m_display->addItems({ QStringLiteral("Recent Issuance"), QStringLiteral("Sorted by File Number"),
        QStringLiteral("Search by File Number"), QStringLiteral("Search by Patient") });
    m_display->setCurrentIndex(0);
    cmbDisplay_Click();
}

// Choosing a search only opens the search box; the rows of the last listing stay until Enter is
// pressed.
void frmFileNumbers::cmbDisplay_Click()
{
    const int type = m_display->currentIndex();
    if (type <= 1) {
        m_search->setEnabled(false);
        ListFileNumbers();
        return;
    }
    m_search->setEnabled(true);
    if (m_search->isVisible())
        m_search->setFocus();
}

bool frmFileNumbers::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            UserAction::guarded(this, &frmFileNumbers::txtSearch_Enter)();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFileNumbers::txtSearch_Enter()
{
    ListFileNumbers();
}

void frmFileNumbers::ListFileNumbers()
{
    BusyCursor busy;
    // The enquiry gives back a callable. batch(0) fetches the first part inside the try, and
    // showInBatches also receives the callable itself.
    const auto batch
        = FileNumberEnquiry::list(G().gSectionGType, m_display->currentIndex(), m_search->text());
    try {
        PickList::showInBatches(RowsView::model(m_grid), batch, batch(0));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
    // Runs after a failed read as well, once the message has been closed.
    PickList::setColumnWidths(m_grid, { 200, 1500, 1500, 5500 });
}

void frmFileNumbers::cmdClose_Click()
{
    reject();
}
