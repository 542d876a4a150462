/*
 * Finds paid assessment items and hands those of one receipt to the assessment window. SearchPaid,
 * started by Enter in the box or by the search button, fills the listing for the current
 * department. Process or a double-click then takes the current row's receipt number, collects the
 * listed items that share it and opens frmAssess modally with them. The rows in the grid model are
 * the data between the two steps, so a search has to come before a process.
 */
#include "frmCashCommunication.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "ColorScheme.h"
#include "DepartmentOptions.h"
#include "Departments.h"
#include "Globals.h"
#include "ReadableValues.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "UserAction.h"
#include "Vb.h"
#include "Windows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString CashCommunicationExitText = QStringLiteral("Exit Cash Communication Form;");
}

frmCashCommunication::frmCashCommunication(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCashCommunication"));
    setWindowTitle(QStringLiteral("Paid Assessment"));
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(DepartmentOptions::makeTitle(QStringLiteral("Paid Cash Assessment"), "Label6"));
    auto *searchFrame = new QGroupBox(QStringLiteral("Search Patient"), this);
    auto *sl = new QHBoxLayout(searchFrame);
    m_search = new QLineEdit(searchFrame);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_search->installEventFilter(this);
    auto *find = new QPushButton(QStringLiteral("..."), searchFrame);
    find->setObjectName(QStringLiteral("cmdSearch"));
    // Keeps Enter elsewhere in the dialog from pressing this button, as it could with a QDialog's
    // usual auto-default buttons.
    find->setAutoDefault(false);
    connect(find, &QPushButton::clicked, this, UserAction::guarded([this] { SearchPaid(m_search->text()); }));
    sl->addWidget(m_search, 1);
    sl->addWidget(find);
    outer->addWidget(searchFrame);
    auto *listing = new QGroupBox(QStringLiteral("Listing"), this);
    auto *ll = new QVBoxLayout(listing);
    m_grid = RowsView::make(QStringLiteral("grdListing"), listing);
    const auto money
        = [](const Rows &rows, int row) { return Vb::FormatMoney(rows.value(row, u"Amount").toDouble()); };
    // The first string is the field name and the second, where given, the heading.
    // cmdProcess_Click reads ORNumber, ItemID and PatientName by field name, so a heading can be
    // reworded freely but a field cannot be renamed here alone.
    RowsView::model(m_grid)->setColumns({ { QStringLiteral("HospNum"), QStringLiteral("Hosp #"), {}, 1200 },
        { QStringLiteral("PatientName"), QStringLiteral("Patient Name"), {}, 3000 },
        { QStringLiteral("ORNumber"), QStringLiteral("OR Number"), {}, 1500 },
        { QStringLiteral("ItemID"), QStringLiteral("Code"), {}, 1200 },
        { QStringLiteral("Description"), {}, {}, 2500 },
        { QStringLiteral("Amount"), {}, money, 1000, false, Qt::AlignRight | Qt::AlignVCenter },
        { QStringLiteral("TransDate"), QStringLiteral("Date"), {}, 2000 },
        { QStringLiteral("refnum"), QStringLiteral("Assess #"), {}, 1250 } });
    RowsView::model(m_grid)->applyLayout(m_grid);
    // A double-click does the same as the Process button, including the administrator's approval
    // where that is required.
    connect(m_grid, &QTableView::doubleClicked, this,
        UserAction::guarded(this, &frmCashCommunication::cmdProcess_Click));
    ll->addWidget(m_grid);
    outer->addWidget(listing, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *process = new QPushButton(QStringLiteral("&Process"), this);
    process->setObjectName(QStringLiteral("cmdProcess"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton *b : { process, close }) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(process, &QPushButton::clicked, this,
        UserAction::guarded(this, &frmCashCommunication::cmdProcess_Click));
    connect(close, &QPushButton::clicked, this, &frmCashCommunication::cmdClose_Click);
    outer->addLayout(buttons);
    resize(900, 500);
    // The listing shows every column before it scrolls sideways.
    Ui::keepColumnsInSight(m_grid);
}

void frmCashCommunication::Form_Load()
{
    // The stored background colour is applied just where colour schemes are switched on; otherwise
    // the window keeps its default look.
    if (G().gColorScheme)
        ColorScheme::paintBackground(this, ColorScheme::stored().back);
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Open Cash Communication Form;"));
}

void frmCashCommunication::SearchPaid(const QString &text)
{
    const Rows rows = CurrentConnection().callProc(
        QStringLiteral("spGlobal_CashCommunication"), { G().gRevenueID, text });
    // A search that finds nothing leaves the former listing in place, so the rows shown may come
    // from an earlier search text.
    if (!rows.isEmpty())
        RowsView::model(m_grid)->setRows(rows);
}

void frmCashCommunication::cmdProcess_Click()
{
    const RowsModel *model = RowsView::model(m_grid);
    const int current = RowsView::currentRow(m_grid);
    if (current < 0)
        return;
    // Trimmed here and again in the comparison below, so padding blanks in the field do not
    // separate items of the same receipt. It is stored before the approval, so the OrNumber
    // property holds the chosen receipt even when the approval is refused.
    m_orNumber = model->text(current, u"ORNumber").trimmed();
    if (G().gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Process; "));
    QString items;
    // Each matching row adds a bar and its code, so the text begins with a bar: codes A1 and B2 on
    // the chosen receipt and C3 on another give "|A1|B2". A code listed twice is added twice. Just
    // the rows now in the listing are searched, so items of the receipt that the search left out
    // are not handed over.
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->text(row, u"ORNumber").trimmed() == m_orNumber)
            items += QLatin1Char('|') + model->text(row, u"ItemID").trimmed();
    // The names in this list are the Qt properties declared by frmAssess and must match them
    // exactly. LastName receives the whole PatientName field of the chosen row.
    Windows::showModal(QStringLiteral("frmAssess"),
        { { QStringLiteral("ItemID"), items }, { QStringLiteral("Paid"), true },
            { QStringLiteral("OrNumber"), m_orNumber },
            { QStringLiteral("LastName"), model->text(current, u"PatientName").trimmed() } },
        this);
}

void frmCashCommunication::cmdClose_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, CashCommunicationExitText);
    reject();
}

// QDialog's reject() ends in done(), and so do Escape and the title bar's close button, so leaving
// by those ways is logged here too. The base call must stay, as it is what hides the dialog and
// sets its result.
void frmCashCommunication::done(int result)
{
    clsFunction::Update_LogFile(G().gLogUserCode, CashCommunicationExitText);
    QDialog::done(result);
}

bool frmCashCommunication::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Goes through UserAction::run because an event filter is called directly by Qt and
            // has no guarded slot around it, unlike the search button.
            UserAction::run([this] { SearchPaid(m_search->text()); });
            // The key press stops here, so Enter searches without also reaching the dialog's own
            // handling of that key.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
