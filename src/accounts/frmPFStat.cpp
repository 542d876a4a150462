/*
 * Searches professional fees by date and patient, shows the charges and payments of one admission,
 * and records, changes or deletes payments entered by hand. SearchList fills the census, whose
 * selected row decides what the two detail lists read. One panel serves both a new payment, filled
 * from the census, and an existing one, filled from the payment list. Values the panel does not
 * show, such as the sequence number and the delete flag, wait in members until SaveManualBill
 * sends everything in one call, after which the detail lists are read again.
 */
#include "frmPFStat.h"

#include "BusyCursor.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "DoctorLookups.h"
#include "FloatingPanel.h"
#include "Globals.h"
#include "ProfessionalFees.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "ServerDate.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "Vb.h"
#include "clsRadiologist.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString PFMessageTitle = QStringLiteral("Message");
const QString NoPatientChosen = QStringLiteral("Select a patient in the list first.");
// These two captions are also the state of the details button: cmdShowDetails_Click compares the
// button's text with ShowDetails to know which way to switch.
const QString ShowDetails = QStringLiteral("Show Detailed Transactions");
const QString HideDetails = QStringLiteral("Hide Detailed Transactions");

// A column's heading and its width in twips. The heading is more than a label, since selectedText
// finds a cell by it.
struct PFColumn
{
    const char *heading;
    int twips;
};

// Prepares a list for a new search. Clearing a QTreeWidget removes its rows but not its header, so
// the column count and headings are set afresh. The widths come last, because a column must exist
// before it can be sized.
void pfColumns(QTreeWidget *list, std::initializer_list<PFColumn> columns)
{
    list->clear();
    list->setColumnCount(int(columns.size()));
    QStringList headings;
    for (const PFColumn &c : columns)
        headings << QLatin1String(c.heading);
    list->setHeaderLabels(headings);
    list->setHeaderHidden(false);
    int i = 0;
    for (const PFColumn &c : columns)
        list->setColumnWidth(i++, Vb::TwipsToPixels(c.twips));
}

// Payments have the seven charge columns and then Sequence and Code, which Load_PaymentInfo looks
// up by these headings. The cells in SearchPFCharges and SearchPFPayments must follow the same
// order. Both lists are static because the function returns a reference to one of them.
const std::initializer_list<PFColumn> &detailColumns(bool payments)
{
    static const std::initializer_list<PFColumn> charges { { "Patient", 3000 }, { "IDNum", 1000 },
        { "Description", 4000 }, { "Transaction Date", 2000 }, { "RefNum", 1100 }, { "Amount", 1100 },
        { "Department", 1500 } };
    static const std::initializer_list<PFColumn> paid { { "Patient", 3000 }, { "IDNum", 1000 },
        { "Description", 4000 }, { "Transaction Date", 2000 }, { "RefNum", 1100 }, { "Amount", 1100 },
        { "Department", 1500 }, { "Sequence", 500 }, { "Code", 500 } };
    return payments ? paid : charges;
}

QTreeWidget *pfList(const char *name)
{
    auto *list = new QTreeWidget;
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    // The columns come with the first search; until then no heading.
    list->setHeaderHidden(true);
    // Every column in sight, the window growing within the screen, and rows enough to read down.
    // The window keeps the widest its list ever was: each column keeps its own width, where a last
    // column stretched over the list would keep any width the list once had, and a new column
    // starts narrow, so that the list grows to its columns as their widths are set and not past.
    list->header()->setStretchLastSection(false);
    list->header()->setDefaultSectionSize(list->header()->minimumSectionSize());
    Ui::keepColumnsInSight(list);
    Ui::showsRows(list);
    return list;
}
} // namespace

frmPFStat::frmPFStat(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPFStat"));
    setWindowTitle(QStringLiteral("Professional Fees"));
    auto *body = new QVBoxLayout(this);
    buildHeading(body);
    buildCriteria(body);
    buildActions(body);
    buildLists(body);
    // The two panels are children of the dialog but are not added to its layout, so they float
    // over the lists and have to be sized and placed by hand.
    buildOROptions();
    buildManualBill();
    resize(Vb::TwipsToPixels(12285), Vb::TwipsToPixels(4335));
}

void frmPFStat::buildHeading(QVBoxLayout *body)
{
    auto *heading = new QLabel(QStringLiteral("Professional Fees"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    heading->setFont(bold);
    body->addWidget(heading);
}

void frmPFStat::buildCriteria(QVBoxLayout *body)
{
    auto *bar = new QHBoxLayout;
    m_start = new QDateEdit;
    m_start->setObjectName(QStringLiteral("dtStart"));
    m_end = new QDateEdit;
    m_end->setObjectName(QStringLiteral("dtEnd"));
    // The dates get their starting value in Form_Load, not here.
    for (QDateEdit *d : { m_start, m_end }) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    }
    bar->addWidget(new QLabel(QStringLiteral("Start Date : ")));
    bar->addWidget(m_start);
    bar->addWidget(new QLabel(QStringLiteral("End Date : ")));
    bar->addWidget(m_end);
    QLineEdit *criteria = addBox("txtCriteria");
    criteria->setPlaceholderText(QStringLiteral("Search Criteria Format: Lastname, Firstname M."));
    criteria->installEventFilter(this);
    bar->addWidget(criteria, 1);
    m_user = new QLabel;
    m_user->setObjectName(QStringLiteral("lblUser"));
    bar->addWidget(m_user);
    body->addLayout(bar);
}

void frmPFStat::buildActions(QVBoxLayout *body)
{
    auto *actions = new QHBoxLayout;
    // The order counts twice: it is the order on screen, and the positions 0 to 3 are used below
    // to connect each button to its handler. A button put in between would shift the connections.
    const std::pair<const char *, QString> buttons[] = { { "cmdSearch", QStringLiteral("SEARCH") },
        { "cmdShowDetails", ShowDetails }, { "cmdRefresh", QStringLiteral("Refresh") },
        { "cmdInsertOR", QStringLiteral("Insert ORNum") } };
    QList<QPushButton *> made;
    for (const auto &[name, caption] : buttons) {
        auto *b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        actions->addWidget(b);
        made << b;
    }
    actions->addStretch();
    body->addLayout(actions);
    // Kept as a member because cmdShowDetails_Click both reads and changes its caption.
    m_details = made.at(1);
    connect(made.at(0), &QPushButton::clicked, this, UserAction::guarded(this, &frmPFStat::SearchList));
    connect(
        made.at(1), &QPushButton::clicked, this, UserAction::guarded(this, &frmPFStat::cmdShowDetails_Click));
    connect(made.at(2), &QPushButton::clicked, this, UserAction::guarded(this, &frmPFStat::cmdRefresh_Click));
    connect(
        made.at(3), &QPushButton::clicked, this, UserAction::guarded(this, &frmPFStat::cmdInsertOR_Click));
}

void frmPFStat::buildLists(QVBoxLayout *body)
{
    m_census = pfList("lvwRequest");
    body->addWidget(m_census, 1);
    connect(m_census, &QTreeWidget::itemDoubleClicked, this,
        UserAction::guarded(this, &frmPFStat::cmdShowDetails_Click));

    // The charges stand above the payments: side by side, the smallest screen holds the columns of
    // neither whole.
    m_detailLists = new QWidget;
    auto *details = new QVBoxLayout(m_detailLists);
    details->setContentsMargins(0, 0, 0, 0);
    auto *chargeFrame = new QGroupBox(QStringLiteral("Professional Fee Charges"));
    m_charges = pfList("lvwProfCharge");
    (new QVBoxLayout(chargeFrame))->addWidget(m_charges);
    auto *paymentFrame = new QGroupBox(QStringLiteral("Payments"));
    m_payments = pfList("lvwProfPayment");
    (new QVBoxLayout(paymentFrame))->addWidget(m_payments);
    details->addWidget(chargeFrame);
    details->addWidget(paymentFrame);
    body->addWidget(m_detailLists, 2);
    // Hidden to agree with the caption the details button starts with, "Show Detailed
    // Transactions".
    m_detailLists->hide();
    connect(m_payments, &QTreeWidget::itemDoubleClicked, this, [this] { lvwProfPayment_DblClick(); });
}

void frmPFStat::buildOROptions()
{
    m_orOptions = new QGroupBox(this);
    m_orOptions->setObjectName(QStringLiteral("fraOROptions"));
    // The panel lies over the lists, which would show through a child widget that does not fill
    // its own background.
    m_orOptions->setAutoFillBackground(true);
    FloatingPanel::keepWithinWindow(m_orOptions);
    auto *orOptions = new QHBoxLayout(m_orOptions);
    QPushButton *lblDel = addLink("lblDel", QStringLiteral("Delete"));
    QPushButton *lblUpd = addLink("lblUpd", QStringLiteral("Update"));
    QPushButton *lblEx = addLink("lblEx", QStringLiteral("Exit"));
    for (QPushButton *link : { lblDel, lblUpd, lblEx })
        orOptions->addWidget(link);
    m_orOptions->hide();
    connect(lblDel, &QPushButton::clicked, this, UserAction::guarded(this, &frmPFStat::lblDel_Click));
    connect(lblUpd, &QPushButton::clicked, this, UserAction::guarded(this, &frmPFStat::lblUpd_Click));
    connect(lblEx, &QPushButton::clicked, this, &frmPFStat::lblEx_Click);
}

void frmPFStat::buildManualBill()
{
    m_manualBill = new QGroupBox(this);
    m_manualBill->setObjectName(QStringLiteral("fraManualBill"));
    m_manualBill->setAutoFillBackground(true);
    auto *form = new QGridLayout(m_manualBill);
    const std::pair<const char *, const char *> fields[]
        = { { "txtName", "Name" }, { "txtIDNum", "IDNum" }, { "txtDoctorID", "Doctor" },
              { "txtEncoder", "Encoded by" }, { "txtAmount", "Amount Paid" }, { "txtORNum", "OR Number" } };
    int row = 0;
    for (const auto &[name, caption] : fields) {
        form->addWidget(new QLabel(QLatin1String(caption)), row, 0);
        QLineEdit *b = addBox(name);
        form->addWidget(b, row, 1);
        // The doctor's row is wider than the others: column 2 holds the link to the lookup and
        // column 3 the doctor's name. Through the event filter, Enter in the ID box opens the same
        // lookup as the link.
        if (QLatin1String(name) == QLatin1String("txtDoctorID")) {
            b->installEventFilter(this);
            QPushButton *lblDoctor = addLink("lblDoctor", QStringLiteral("..."));
            connect(lblDoctor, &QPushButton::clicked, this,
                UserAction::guarded(this, &frmPFStat::lblDoctor_Click));
            form->addWidget(lblDoctor, row, 2);
            form->addWidget(addBox("txtDoctorName"), row, 3);
        }
        ++row;
    }
    // The form fills these four itself; the user types only the doctor's ID, the amount and the OR
    // number.
    for (const char *name : { "txtName", "txtIDNum", "txtEncoder", "txtDoctorName" })
        box(QLatin1String(name))->setReadOnly(true);
    box(QStringLiteral("txtAmount"))->setText(QStringLiteral("0.00"));
    form->addWidget(new QLabel(QStringLiteral("Date Settled")), row, 0);
    m_transDate = new QDateEdit;
    m_transDate->setObjectName(QStringLiteral("dtTransDate"));
    m_transDate->setCalendarPopup(true);
    m_transDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    form->addWidget(m_transDate, row++, 1);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addStretch();
    QPushButton *lblUpdatePF = addLink("lblUpdatePF", QStringLiteral("Insert"));
    QPushButton *label2 = addLink("Label2", QStringLiteral("Exit"));
    panelButtons->addWidget(lblUpdatePF);
    panelButtons->addWidget(label2);
    // Spans four columns, the width that the doctor's row gives the grid.
    form->addLayout(panelButtons, row, 0, 1, 4);
    // It stands over the window outside its layout, so nothing else gives it the room its rows need.
    m_manualBill->adjustSize();
    m_manualBill->hide();
    connect(
        lblUpdatePF, &QPushButton::clicked, this, UserAction::guarded(this, &frmPFStat::lblUpdatePF_Click));
    connect(label2, &QPushButton::clicked, this, &frmPFStat::Label2_Click);
}

// Files the box in m_boxes under its object name, so that the handlers can ask for it by that name
// and need no member for each box.
QLineEdit *frmPFStat::addBox(const char *name)
{
    auto *b = new QLineEdit;
    b->setObjectName(QLatin1String(name));
    m_boxes.insert(QLatin1String(name), b);
    return b;
}

// A flat push button drawn as a link: it looks like underlined text but keeps a button's clicked
// signal and keyboard use.
QPushButton *frmPFStat::addLink(const char *name, const QString &caption)
{
    auto *link = new QPushButton(caption);
    link->setObjectName(QLatin1String(name));
    link->setFlat(true);
    link->setAutoDefault(false);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); text-decoration: underline; }"));
    return link;
}

// A name that is neither of the two detail lists gives the census, so an unknown name does not
// give a null pointer.
QTreeWidget *frmPFStat::list(const QString &name) const
{
    return name == QLatin1String("lvwProfCharge") ? m_charges
        : name == QLatin1String("lvwProfPayment") ? m_payments
                                                  : m_census;
}

// Only the two search dates are matched by name; whatever else is asked for gives the settlement
// date of the payment panel.
QDateEdit *frmPFStat::date(const QString &name) const
{
    return name == QLatin1String("dtStart") ? m_start : name == QLatin1String("dtEnd") ? m_end : m_transDate;
}

void frmPFStat::Form_Load()
{
    // The workstation's date is the fallback: if the server's date cannot be read, the message is
    // shown and the three date boxes still get a value.
    QDate today = QDate::currentDate();
    try {
        today = StoredProcs::GetServerDate().date();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
    m_start->setDate(today);
    m_end->setDate(today);
    m_transDate->setDate(today);
    m_user->setText(G().gCurrentUser ? G().gCurrentUser->employeename() : QString());
    // No layout places the panel, so its position in the window is set here once.
    m_manualBill->move(Vb::TwipsToPixels(150), Vb::TwipsToPixels(420));
}

// Enter means a search in the criteria box and the doctor lookup in the doctor ID box. Returning
// true keeps the key from the dialog; other keys and other boxes take the usual way.
bool frmPFStat::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == box(QStringLiteral("txtCriteria"))) {
                UserAction::guarded(this, &frmPFStat::txtCriteria_Enter)();
                return true;
            }
            if (watched == box(QStringLiteral("txtDoctorID"))) {
                UserAction::guarded(this, &frmPFStat::lblDoctor_Click)();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPFStat::SearchList()
{
    BusyCursor busy;
    // The detail searches and Load_fraManualBill find "Patient", "IDNum" and "Transaction Date" by
    // these headings, and a renamed heading would give them empty text. The cells built below must
    // keep this order. As this also empties the list before the query, a failed search does not
    // leave old rows standing.
    pfColumns(m_census,
        { { "Patient", 3000 }, { "IDNum", 1000 }, { "Description", 4000 }, { "Transaction Date", 2000 },
            { "RefNum", 1100 }, { "ORNum", 1100 }, { "Date Settled", 2000 }, { "Charge", 750 },
            { "Payment", 850 }, { "Payment Type", 1500 }, { "Section", 2000 } });
    try {
        const Rows r = ProfessionalFees::census(CurrentConnection(), m_start->date(), m_end->date(),
            G().gRevenueID, box(QStringLiteral("txtCriteria"))->text());
        for (int i = 0; i < r.count(); ++i)
            new QTreeWidgetItem(m_census,
                { r.text(i, u"Name"), r.text(i, u"IdNum"),
                    r.text(i, u"Description") + QStringLiteral(" - ") + r.text(i, u"DoctorsName"),
                    r.text(i, u"TransDate"), r.text(i, u"RefNum"), r.text(i, u"ORNum"),
                    ProfessionalFees::settledDate(r.text(i, u"DateSettled")), r.text(i, u"ItemPrice"),
                    r.text(i, u"ProfFee"), r.text(i, u"PaymentType"),
                    ProfessionalFees::sectionName(r.text(i, u"SectionID")) });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

// The detail lists are emptied too, because the census row they were read for is gone after a new
// search.
void frmPFStat::txtCriteria_Enter()
{
    SearchList();
    m_charges->clear();
    m_payments->clear();
}

// Switches the detail lists on or off. A double click in the census comes here as well, so it
// opens the details when they are hidden and closes them when they are shown.
void frmPFStat::cmdShowDetails_Click()
{
    if (m_details->text() == ShowDetails) {
        m_details->setText(HideDetails);
        m_detailLists->show();
        // The lists are shown before the window grows to hold them, and the window is in its new
        // place before the queries run.
        resize(width(), Vb::TwipsToPixels(9195));
        // Grown downwards, the window is moved up where its foot would pass the screen's.
        Ui::placeOnOwner(this);
        SearchPFCharges();
        SearchPFPayments();
    } else {
        m_details->setText(ShowDetails);
        m_detailLists->hide();
        // The window shrinks only once its layout no longer holds the lists' rows.
        layout()->activate();
        resize(width(), Vb::TwipsToPixels(4695));
    }
}

// Reads both detail lists again for the selected census row; the census itself is not searched
// again.
void frmPFStat::cmdRefresh_Click()
{
    SearchPFCharges();
    SearchPFPayments();
}

// Finds the column by its heading, so callers do not depend on positions: "IDNum" in the census
// gives the text of column 1. Empty text comes back both when no row is selected and when no
// heading matches, so a caller that needs a row has to test the selection itself.
QString frmPFStat::selectedText(QTreeWidget *list, const QString &heading) const
{
    QTreeWidgetItem *item = list->currentItem();
    if (!item || !item->isSelected())
        return {};
    for (int column = 0; column < list->columnCount(); ++column)
        if (list->headerItem()->text(column) == heading)
            return item->text(column);
    return {};
}

// Lists the charges of the admission selected in the census. A missing selection is thrown as a
// RadError inside the try, so it reaches the user through the same message box as a failed query.
// The old rows are gone by then in both cases.
void frmPFStat::SearchPFCharges()
{
    BusyCursor busy;
    pfColumns(m_charges, detailColumns(false));
    try {
        if (!m_census->currentItem() || !m_census->currentItem()->isSelected())
            throw RadError(NoPatientChosen);
        const Rows r
            = ProfessionalFees::charges(CurrentConnection(), selectedText(m_census, QStringLiteral("IDNum")));
        for (int i = 0; i < r.count(); ++i)
            new QTreeWidgetItem(m_charges,
                { r.text(i, u"Name"), r.text(i, u"IdNum"),
                    QStringLiteral("PROFESSIONAL FEE - ") + r.text(i, u"DoctorsName"),
                    r.text(i, u"TransDate"), r.text(i, u"RefNum"), r.text(i, u"Amount"),
                    r.text(i, u"DepartmentName") });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly);
    }
}

// Works as SearchPFCharges does, with two more cells at the end: SequenceNum, which goes back with
// a changed or deleted payment, and ItemID, which Load_PaymentInfo puts in the doctor ID box.
void frmPFStat::SearchPFPayments()
{
    BusyCursor busy;
    pfColumns(m_payments, detailColumns(true));
    try {
        if (!m_census->currentItem() || !m_census->currentItem()->isSelected())
            throw RadError(NoPatientChosen);
        const Rows r = ProfessionalFees::payments(
            CurrentConnection(), selectedText(m_census, QStringLiteral("IDNum")));
        // Load_PaymentInfo takes the "PROFESSIONAL FEE - " prefix off again to get the doctor's
        // name, so the text must stay the same in both places.
        for (int i = 0; i < r.count(); ++i)
            new QTreeWidgetItem(m_payments,
                { r.text(i, u"Name"), r.text(i, u"IdNum"),
                    QStringLiteral("PROFESSIONAL FEE - ") + r.text(i, u"DoctorsName"),
                    r.text(i, u"TransDate"), r.text(i, u"RefNum"), r.text(i, u"Amount"),
                    r.text(i, u"DepartmentName"), r.text(i, u"SequenceNum"), r.text(i, u"ItemID") });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly);
    }
}

void frmPFStat::cmdInsertOR_Click()
{
    // The panel is filled before it is shown. A RadError while reading the server's date leaves
    // this method at once, and the panel is not opened.
    Load_fraManualBill();
    m_manualBill->show();
    m_manualBill->raise();
}

void frmPFStat::Load_fraManualBill()
{
    // A new payment: it carries no sequence number or answer of a payment handled before.
    m_sequence.clear();
    m_insertNew.clear();
    if (!m_census->currentItem() || !m_census->currentItem()->isSelected())
        return;
    box(QStringLiteral("txtName"))->setText(selectedText(m_census, QStringLiteral("Patient")));
    box(QStringLiteral("txtIDNum"))->setText(selectedText(m_census, QStringLiteral("IDNum")));
    m_transDate->setDate(StoredProcs::GetServerDate().date());
    box(QStringLiteral("txtEncoder"))
        ->setText(G().gCurrentUser ? G().gCurrentUser->employeename() : QString());
    // The census text is kept as it stands and sent as the transaction date. It is a different
    // date from the one on the panel, which is when the payment was settled.
    m_transDateText = selectedText(m_census, QStringLiteral("Transaction Date"));
}

// Fills the panel from the selected payment, for an update as well as for a deletion. Some
// headings change their name on the way: Code goes to the doctor ID box and RefNum to the OR
// number box. The sequence number has no box and is kept in m_sequence, which is empty for a new
// payment.
void frmPFStat::Load_PaymentInfo()
{
    m_sequence = selectedText(m_payments, QStringLiteral("Sequence"));
    box(QStringLiteral("txtName"))->setText(selectedText(m_payments, QStringLiteral("Patient")));
    box(QStringLiteral("txtIDNum"))->setText(selectedText(m_payments, QStringLiteral("IDNum")));
    m_transDate->setDate(StoredProcs::GetServerDate().date());
    box(QStringLiteral("txtEncoder"))
        ->setText(G().gCurrentUser ? G().gCurrentUser->employeename() : QString());
    m_transDateText = selectedText(m_payments, QStringLiteral("Transaction Date"));
    box(QStringLiteral("txtDoctorID"))->setText(selectedText(m_payments, QStringLiteral("Code")));
    // The list shows the prefix and the doctor's name in one cell; with the prefix removed,
    // "PROFESSIONAL FEE - X" becomes "X".
    box(QStringLiteral("txtDoctorName"))
        ->setText(selectedText(m_payments, QStringLiteral("Description"))
                      .remove(QStringLiteral("PROFESSIONAL FEE - ")));
    box(QStringLiteral("txtAmount"))->setText(selectedText(m_payments, QStringLiteral("Amount")));
    box(QStringLiteral("txtORNum"))->setText(selectedText(m_payments, QStringLiteral("RefNum")));
}

// Puts the boxes back as they were built, with the amount at 0.00 and not empty. It touches no
// members: the sequence number and the insert answer are reset by Load_fraManualBill.
void frmPFStat::Clear_fraManualBill()
{
    box(QStringLiteral("txtAmount"))->setText(QStringLiteral("0.00"));
    for (const char *name :
        { "txtName", "txtIDNum", "txtORNum", "txtEncoder", "txtDoctorID", "txtDoctorName" })
        box(QLatin1String(name))->clear();
}

void frmPFStat::lvwProfPayment_DblClick()
{
    // It stands over the window outside its layout: sized to its links at the window's font, and
    // opened under the payment it acts on, within the window.
    m_orOptions->adjustSize();
    const QRect row = m_payments->visualItemRect(m_payments->currentItem());
    // visualItemRect measures from the list's viewport, while move() measures from the dialog.
    // Without mapTo the panel would be off by the distance between the two.
    m_orOptions->move(m_payments->viewport()->mapTo(this, row.bottomLeft()));
    m_orOptions->show();
    m_orOptions->raise();
}

void frmPFStat::lblUpd_Click()
{
    // Asked again here, because the options stay open while the selection in the list may change.
    if (!m_payments->currentItem() || !m_payments->currentItem()->isSelected())
        return;
    m_orOptions->hide();
    m_manualBill->show();
    m_manualBill->raise();
    Load_PaymentInfo();
}

// Deletes by way of the ordinary save: the panel's boxes are filled from the payment without the
// panel being opened, and SaveManualBill sends them with the delete flag set.
void frmPFStat::lblDel_Click()
{
    if (!m_payments->currentItem() || !m_payments->currentItem()->isSelected())
        return;
    if (Ui::MsgBox(
            QStringLiteral("Do you want to delete this payment?"), Ui::Question | Ui::YesNo, PFMessageTitle)
        != Ui::Yes)
        return;
    // SaveManualBill takes the flag from this member, so it has to be set before the call.
    m_deleteFlag = QStringLiteral("1");
    Load_PaymentInfo();
    SaveManualBill();
    // The next save reads the same member and is not meant as a deletion.
    m_deleteFlag = QStringLiteral("0");
    m_orOptions->hide();
    // Reads the lists again, so that they show what the database holds after the attempt.
    cmdRefresh_Click();
}

void frmPFStat::lblEx_Click()
{
    m_orOptions->hide();
}

void frmPFStat::lblDoctor_Click()
{
    try {
        clsRadiologist radiologist;
        // The two boxes change only together and only when a radiologist was accepted; otherwise
        // they keep what they held.
        if (radiologist.Validate(QString())) {
            box(QStringLiteral("txtDoctorID"))->setText(radiologist.DoctorID);
            box(QStringLiteral("txtDoctorName"))
                ->setText(radiologist.FirstName + QLatin1Char(' ') + radiologist.LastName);
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

bool frmPFStat::IsKnownDoctor(const QString &doctorId) const
{
    return ModFunc::DoctorExists(doctorId);
}

// Returns nothing, which lets lblUpdatePF_Click write "return refuse(...)" and stop in a single
// statement. The focus is moved after the message is closed, to the box that needs correcting.
void frmPFStat::refuse(const QString &text, const char *focusBox)
{
    Ui::MsgBox(text, Ui::OKOnly);
    box(QLatin1String(focusBox))->setFocus();
}

// Checks the panel and then saves it, for a new payment and for a changed one. The checks run in a
// fixed order, and the first that fails ends the method: patient, doctor given, doctor known,
// amount readable, OR number given. Only then is the pair of admission and OR number looked up.
void frmPFStat::lblUpdatePF_Click()
{
    const QString doctor = box(QStringLiteral("txtDoctorID"))->text();
    try {
        // A payment filed under no patient would show in no list.
        if (box(QStringLiteral("txtIDNum"))->text().isEmpty()) {
            Ui::MsgBox(NoPatientChosen, Ui::OKOnly);
            return;
        }
        if (doctor.isEmpty())
            return refuse(QStringLiteral("Please specify data in doctor text field."), "txtDoctorID");
        if (!IsKnownDoctor(doctor))
            return refuse(
                QStringLiteral("The DoctorID specified is not recognised in our database. Please try again."),
                "txtDoctorID");
        // This only tests that the text can be read as an amount. SaveManualBill sends the text of
        // the box, not a converted number.
        if (!Vb::ReadAmount(box(QStringLiteral("txtAmount"))->text()))
            return refuse(QStringLiteral("Amount Paid is not a numerical value."), "txtAmount");
        if (box(QStringLiteral("txtORNum"))->text().isEmpty())
            return refuse(QStringLiteral("ORNum text field has no data. Please input ORNum."), "txtORNum");
        // A pair that exists already brings up the question. The answer does not end the method:
        // it goes with the payment as "1" or "0", and the save follows either way.
        if (ProfessionalFees::paymentExists(CurrentConnection(), box(QStringLiteral("txtIDNum"))->text(),
                box(QStringLiteral("txtORNum"))->text()))
            m_insertNew = Ui::MsgBox(QStringLiteral("IDNum and ORNum exist in the database. Insert new?"),
                              Ui::Question | Ui::YesNo, PFMessageTitle)
                    == Ui::Yes
                ? QStringLiteral("1")
                : QStringLiteral("0");
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        // An error during the checks stops here, before anything is sent to be saved.
        return;
    }
    SaveManualBill();
    cmdRefresh_Click();
}

// The one way to the database for new, changed and deleted payments. It gathers the panel's boxes
// and the members that go with them, so both must be set before the call. Its errors are caught
// and shown here and no result is returned, so the callers go on to refresh the lists whether or
// not the save succeeded.
void frmPFStat::SaveManualBill()
{
    ProfessionalFees::ManualPayment p;
    p.idNum = box(QStringLiteral("txtIDNum"))->text();
    p.doctorId = box(QStringLiteral("txtDoctorID"))->text();
    p.orNum = box(QStringLiteral("txtORNum"))->text();
    p.amount = box(QStringLiteral("txtAmount"))->text();
    p.transDate = m_transDateText;
    // The box holds a date only, so the start of that day supplies the time part.
    p.dateSettled = Vb::FormatDateTimeText(m_transDate->date().startOfDay());
    p.employee = G().gCurrentUser ? G().gCurrentUser->employeecode() : QString();
    p.sequence = m_sequence;
    p.insertNew = m_insertNew;
    p.deleteFlag = m_deleteFlag;
    try {
        const QString action = ProfessionalFees::save(CurrentConnection(), p, G().gSectionForm);
        // A new payment is now the one the panel shows: a second Insert changes it, not a copy.
        if (action == QLatin1String("INSERT"))
            m_insertNew.clear();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    // Reached only when the save raised no RadError, as the handler above returns.
    Ui::MsgBox(QStringLiteral("Database updated."), Ui::OKOnly);
}

void frmPFStat::Label2_Click()
{
    if (Ui::MsgBox(QStringLiteral("Do you want to exit?"), Ui::Question | Ui::YesNo, PFMessageTitle)
        != Ui::Yes)
        return;
    m_manualBill->hide();
    // Load_fraManualBill does not set the doctor, the amount or the OR number, so without this the
    // next new payment would open with those of the last one.
    Clear_fraManualBill();
}
