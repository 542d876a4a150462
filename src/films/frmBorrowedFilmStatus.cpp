/*
 * Lists film loans and shows one loan's record and folder exams on request. The constructor only
 * builds the widgets; Form_Load then sets the headers and makes the first read. Form_Load and
 * RefreshStatusList both go through loadLoans, which empties the list and m_loans together and has
 * appendLoans fill them batch by batch. Each list item carries its loan's index in m_loans, so a
 * double-click finds the full record whatever the sort order. LoadFolderExams then reads the exams
 * for that loan's request number into the folder grid.
 */
#include "frmBorrowedFilmStatus.h"

#include "ActivityLog.h"
#include "Departments.h"
#include "FilmLoans.h"
#include "Globals.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "ShownDate.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace {
// Fills list columns 1 to 10, as column 0 holds the request number. The order must match the
// headers set in Form_Load: index 5, BorrowedDate, lands in list column 6 under "Borrowed Date".
const char16_t *const StatusColumns[] = { u"HospNum", u"PatientName", u"Code", u"Exam", u"BorrowedBy",
    u"BorrowedDate", u"Location", u"returnedby", u"returneddate", u"USER" };
// Set on column 0 only: the loan's index in m_loans.
constexpr int LoanRowRole = Qt::UserRole;
// Set on every column: the sort key that LoanItem compares in place of the shown text.
constexpr int StoredValueRole = Qt::UserRole + 1;

// A date sorts as the moment it names, whichever form it arrives in; other values as their text.
QString sortKey(const QString &value)
{
    // The forms are tried in turn, and a date without a time counts as midnight. Compared as text,
    // "01/02/2024 08:00 AM" would come before "12/31/2023 11:00 PM"; as ISO text the year leads,
    // so the 2023 loan comes first.
    QDateTime moment = Vb::ParseIso(value);
    if (!moment.isValid())
        moment = QLocale::c().toDateTime(value.trimmed(), QStringLiteral("MM/dd/yyyy hh:mm AP"));
    if (!moment.isValid())
        moment = QDateTime(Vb::ParseMDY(value), QTime(0, 0));
    return moment.isValid() ? Vb::FormatIso(moment) : value;
}

// A loan sorts by its stored values, so that dates shown month first still sort by date.
class LoanItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Called by the tree while sortItems runs, for the column being sorted. Both sides are plain
    // text comparisons, so each column needs its StoredValueRole filled in by appendLoans.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget()->sortColumn();
        return data(column, StoredValueRole).toString() < other.data(column, StoredValueRole).toString();
    }
};

// The box has no parent yet; the layout it is added to gives it one, and with it an owner.
// Read-only rather than disabled, so its text can still be selected and copied.
QLineEdit *statusBox(const char *name)
{
    auto *box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    return box;
}

QPushButton *statusButton(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default, so Enter in the search box would also press one
    // of them while it starts the search.
    b->setAutoDefault(false);
    return b;
}

// The hourglass while the loans are read.
class StatusWait
{
public:
    // Qt stacks override cursors, so each one set needs its own restore; pairing them in
    // constructor and destructor keeps that true on every way out, exceptions included.
    StatusWait() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~StatusWait() { QGuiApplication::restoreOverrideCursor(); }
};
} // namespace

frmBorrowedFilmStatus::frmBorrowedFilmStatus(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBorrowedFilmStatus"));
    setWindowTitle(QStringLiteral("Borrowed Film Status"));
    m_band = PickList::makeBand(QStringLiteral("Borrowed Film Status"));
    auto *body = new QVBoxLayout(this);
    body->addWidget(m_band.band);
    // The order of these calls is the order from top to bottom. The details come last and stay
    // hidden until a loan is double-clicked.
    buildSearch(body);
    buildList(body);
    buildLegend(body);
    buildDetails(body);
}

void frmBorrowedFilmStatus::buildSearch(QVBoxLayout *body)
{
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search by:")));
    m_searchBy = new QComboBox;
    m_searchBy->setObjectName(QStringLiteral("cmbSearch"));
    // RefreshStatusList hands the chosen text itself to FilmLoans::searchMode, so these entries
    // are keys as well as captions and must stay in step with what that function knows.
    m_searchBy->addItems(
        { QStringLiteral("Borrower"), QStringLiteral("PatientName"), QStringLiteral("RequestNum") });
    // A typed text is searched among the borrowers until another way is chosen.
    m_searchBy->setCurrentIndex(0);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("txtSearch"));
    search->addWidget(m_searchBy);
    search->addWidget(m_search, 1);
    body->addLayout(search);
    // Only Enter starts a search; choosing another way in the combo box changes nothing until
    // then.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { RefreshStatusList(); });
}

void frmBorrowedFilmStatus::buildList(QVBoxLayout *body)
{
    m_listFrame = new QGroupBox;
    m_listFrame->setObjectName(QStringLiteral("frmList"));
    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("lvwBorrowed"));
    Ui::keepColumnsInSight(m_list);
    m_list->setRootIsDecorated(false);
    // Qt's own sorting is left off, since it would move rows as batches arrive. The header is made
    // clickable by hand instead, and sortLoans does the sorting on a click.
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setSortIndicatorShown(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    (new QVBoxLayout(m_listFrame))->addWidget(m_list);
    body->addWidget(m_listFrame, 1);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) { sortLoans(column); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem *item) { lvwBorrowed_DblClick(item); });
}

void frmBorrowedFilmStatus::buildLegend(QVBoxLayout *body)
{
    auto *legend = new QHBoxLayout;
    legend->addWidget(new QLabel(QStringLiteral("Legend :")));
    // Pictures and texts come from FilmLoans, as do the icons appendLoans puts on the rows, so
    // legend and list can't drift apart.
    for (const auto &[name, status] : { std::pair { "imgReturned", FilmLoans::Status::Returned },
             std::pair { "imgUnReturned", FilmLoans::Status::UnReturned },
             std::pair { "imgDue", FilmLoans::Status::Due } }) {
        auto *picture = new QLabel;
        picture->setObjectName(QLatin1String(name));
        picture->setPixmap(FilmLoans::icon(status).pixmap(16, 16));
        legend->addWidget(picture);
        legend->addWidget(new QLabel(FilmLoans::legend(status)));
    }
    legend->addStretch();
    auto *closeA = statusButton(QStringLiteral("&Close"), "cmdCloseA");
    legend->addWidget(closeA);
    body->addLayout(legend);
    // This Close ends the window by way of done; the one among the details only hides the details.
    connect(closeA, &QPushButton::clicked, this, &QDialog::reject);
}

void frmBorrowedFilmStatus::buildDetails(QVBoxLayout *body)
{
    m_details = new QGroupBox(QStringLiteral("Borrowed Film Information"));
    m_details->setObjectName(QStringLiteral("fmeBorrowedFilm"));
    m_details->hide();
    auto *detailsLayout = new QVBoxLayout(m_details);
    m_detailPages = new QStackedWidget;
    detailsLayout->addWidget(m_detailPages);
    // The order of adding gives the page numbers: 0 is the loan record, 1 the folder. folderShown,
    // cmdView_Click and cmdBack_Click rely on them.
    m_detailPages->addWidget(buildLoanRecord());
    m_detailPages->addWidget(buildFolder());
    // The first double-click thus opens on the folder. Later ones keep whichever page was last
    // shown, as lvwBorrowed_DblClick doesn't change it.
    m_detailPages->setCurrentIndex(1);

    auto *detailButtons = new QHBoxLayout;
    detailButtons->addStretch();
    auto *view = statusButton(QStringLiteral("&ViewFolder"), "cmdView");
    auto *close = statusButton(QStringLiteral("&Close"), "cmdClose");
    detailButtons->addWidget(view);
    detailButtons->addWidget(close);
    detailsLayout->addLayout(detailButtons);
    body->addWidget(m_details);
    connect(view, &QPushButton::clicked, this, [this] { cmdView_Click(); });
    connect(close, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

QWidget *frmBorrowedFilmStatus::buildLoanRecord()
{
    auto *records = new QWidget;
    auto *grid = new QGridLayout(records);
    // Holds the addresses of the member pointers, so that the loop can both create each box and
    // store it in its member. Members not listed here must be set elsewhere in this method, before
    // a double-click writes to them.
    const std::tuple<QLineEdit **, const char *, const char *> boxes[]
        = { { &m_txtHospNum, "txtHospNum", "Hosp.No.:" },
              { &m_txtPatientName, "txtPatientName", "Patient Name : " },
              { &m_txtRequestNum, "txtRequestNum", "Request No.:" },
              { &m_txtProcedure, "txtProcedure", "Procedure :" } };
    int row = 0;
    for (const auto &[box, name, caption] : boxes) {
        *box = statusBox(name);
        grid->addWidget(new QLabel(QLatin1String(caption)), row, 0);
        grid->addWidget(*box, row++, 1, 1, 3);
    }
    m_lblFileNumber = new QLabel(QStringLiteral("File No. : "));
    m_lblFileNumber->setObjectName(QStringLiteral("lblFileNumber"));
    grid->addWidget(m_lblFileNumber, row++, 0, 1, 2);
    auto *borrowed = new QGroupBox(QStringLiteral("Borrowed By:"));
    auto *borrowedLayout = new QGridLayout(borrowed);
    borrowedLayout->addWidget(new QLabel(QStringLiteral("Name :")), 0, 0);
    borrowedLayout->addWidget(m_txtBorrowedBy = statusBox("txtBorrowedBy"), 0, 1);
    borrowedLayout->addWidget(new QLabel(QStringLiteral("Date/Time :")), 1, 0);
    borrowedLayout->addWidget(m_txtBorrowedDate = statusBox("txtBorrowedDate"), 1, 1);
    auto *returned = new QGroupBox(QStringLiteral("Returned By:"));
    auto *returnedLayout = new QGridLayout(returned);
    returnedLayout->addWidget(new QLabel(QStringLiteral("Name :")), 0, 0);
    returnedLayout->addWidget(m_txtReturnedBy = statusBox("txtReturnedBy"), 0, 1);
    returnedLayout->addWidget(new QLabel(QStringLiteral("Date/Time :")), 1, 0);
    returnedLayout->addWidget(m_txtReturnedDate = statusBox("txtReturnedDate"), 1, 1);
    // Both groups share one grid row, the borrower in columns 0 and 1 and the returner in 2 and 3,
    // so the row advances only after the second.
    grid->addWidget(borrowed, row, 0, 1, 2);
    grid->addWidget(returned, row++, 2, 1, 2);
    m_lblUserName = new QLabel;
    m_lblUserName->setObjectName(QStringLiteral("lblUserName"));
    grid->addWidget(m_lblUserName, row++, 0, 1, 2);
    return records;
}

QWidget *frmBorrowedFilmStatus::buildFolder()
{
    auto *folderPanel = new QWidget;
    folderPanel->setObjectName(QStringLiteral("fmeFolder"));
    auto *folderLayout = new QVBoxLayout(folderPanel);
    // Seven columns: the mark's icon, five values of the exam, and the mark again as text.
    m_folder = new QTableWidget(0, 7);
    m_folder->setObjectName(QStringLiteral("grdFolder"));
    m_folder->verticalHeader()->hide();
    m_folder->setEditTriggers(QAbstractItemView::NoEditTriggers);
    folderLayout->addWidget(m_folder);
    auto *back = statusButton(QStringLiteral(">> BACK"), "cmdBack");
    folderLayout->addWidget(back, 0, Qt::AlignRight);
    connect(back, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    return folderPanel;
}

void frmBorrowedFilmStatus::Form_Load()
{
    PickList::applyColourScheme(this, m_band);
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Open Borrowed Films Status; "));
    // Eleven labels: the request number, then one for each entry of StatusColumns in the same
    // order.
    QStringList headers { QStringLiteral("RequestNum"), QStringLiteral("HospNum"),
        QStringLiteral("PatientName"), QStringLiteral("Code"), QStringLiteral("Exam"),
        QStringLiteral("Borrowed By"), QStringLiteral("Borrowed Date"), QStringLiteral("Location"),
        QStringLiteral("Returned By"), QStringLiteral("Returned Date"), QStringLiteral("User") };
    m_list->setHeaderLabels(headers);
    m_list->setColumnWidth(0, Vb::TwipsToPixels(1200));
    loadLoans(QStringLiteral("1"), QString());
}

void frmBorrowedFilmStatus::RefreshStatusList()
{
    // Names are stored with their apostrophes as back-quotes: the typed text is searched as saved.
    loadLoans(FilmLoans::searchMode(m_searchBy->currentText()), Vb::ToBackQuote(m_search->text().trimmed()));
}

// The loans in the order listed, the first batch at once and the rest as the user scrolls. The
// list can be used whenever it has loans to show.
void frmBorrowedFilmStatus::loadLoans(const QString &mode, const QString &text)
{
    try {
        // Declared inside the try block, so the normal cursor is back before the catch shows its
        // message.
        const StatusWait wait;
        const auto batch = PickList::procedureBatches(
            QStringLiteral("RADIOLOGY..spRadio_BorrowedFilmStatus"), { G().gRevenueID, mode, text });
        // Read before anything is cleared: if this throws, the loans already listed and m_loans
        // stay as they were, still matching each other.
        const Rows first = batch(0);
        // Starts again with the columns of the new result. It must be emptied along with the list,
        // because the indexes kept in the items count from 0 again.
        m_loans = Rows(first.columns());
        m_list->clear();
        // Section -1 shows no arrow, as the new loans stand in the order read. It also makes the
        // next click on any header sort ascending.
        m_list->header()->setSortIndicator(-1, Qt::AscendingOrder);
        PickList::appendInBatches(
            m_list, batch, [this](const Rows &loans) { appendLoans(loans); }, first);
        m_listFrame->setEnabled(!first.isEmpty());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
    }
}

// Runs once for each batch, the first one included, and adds to both m_loans and the list.
void frmBorrowedFilmStatus::appendLoans(const Rows &loans)
{
    for (int row = 0; row < loans.count(); ++row) {
        // Taken before the append, so it is the index the loan is about to get. The loop's row
        // restarts in every batch: with 50 loans kept, row 2 of the next batch gets 52.
        const int kept = int(m_loans.count());
        m_loans.append(loans.data().at(row));
        // Made with the tree as parent, the item goes to the end of the list and belongs to the
        // tree, which deletes it on clear.
        auto *item = new LoanItem(m_list);
        item->setText(0, loans.text(row, u"Requestnum"));
        item->setData(0, StoredValueRole, sortKey(loans.text(row, u"Requestnum")));
        for (int column = 0; column < 10; ++column) {
            const QString stored = loans.text(row, StatusColumns[column]);
            // The user sees the display form, while the sort key is made from the stored value.
            item->setText(column + 1, Vb::ShownDateTime(stored));
            item->setData(column + 1, StoredValueRole, sortKey(stored));
        }
        item->setIcon(0, FilmLoans::icon(FilmLoans::statusOf(loans.text(row, u"due"))));
        item->setData(0, LoanRowRole, kept);
    }
}

// A click on a column's header sorts every loan by it, also those not scrolled to yet.
void frmBorrowedFilmStatus::sortLoans(int column)
{
    // Must come before the sort; loans read afterwards would be added below the sorted ones, out
    // of order.
    PickList::readRemainingBatches(m_list);
    QHeaderView *header = m_list->header();
    // A second click on the column already sorted ascending turns it round; any other click starts
    // ascending. Worked out before sortItems, from the arrow as the last click left it.
    const Qt::SortOrder order
        = header->sortIndicatorSection() == column && header->sortIndicatorOrder() == Qt::AscendingOrder
        ? Qt::DescendingOrder
        : Qt::AscendingOrder;
    m_list->sortItems(column, order);
    header->setSortIndicator(column, order);
}

void frmBorrowedFilmStatus::lvwBorrowed_DblClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // The item's position in the list is no use here, since sorting moves items while m_loans
    // keeps the order read.
    const int row = item->data(0, LoanRowRole).toInt();
    m_details->show();
    // The details are the clicked loan's, also when the request was lent more than once.
    const std::pair<QLineEdit *, const char16_t *> shown[] = { { m_txtHospNum, u"HospNum" },
        { m_txtPatientName, u"PatientName" }, { m_txtRequestNum, u"Requestnum" }, { m_txtProcedure, u"Exam" },
        { m_txtBorrowedBy, u"BorrowedBy" }, { m_txtBorrowedDate, u"BorrowedDate" },
        { m_txtReturnedBy, u"returnedby" }, { m_txtReturnedDate, u"returneddate" } };
    for (const auto &[box, column] : shown)
        box->setText(Vb::ShownDateTime(m_loans.text(row, column)));
    // The file number is read from the result column called Status; the loan's state comes from
    // the column due instead.
    m_lblFileNumber->setText(QStringLiteral("File No. : ") + m_loans.text(row, u"Status"));
    m_lblUserName->setText(m_loans.text(row, u"USER"));
    try {
        LoadFolderExams(m_loans.text(row, u"Requestnum").trimmed());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
    }
}

// Lets a RadError pass to the caller, which reports it.
void frmBorrowedFilmStatus::LoadFolderExams(const QString &requestNum)
{
    const auto batch = PickList::procedureBatches(
        QStringLiteral("RADIOLOGY..spRadio_GetExamsPerFolder"), { requestNum, G().gRevenueID });
    const Rows first = batch(0);
    m_folder->setRowCount(0);
    // Widths in twips, 1440 to the inch, so 300 is 20 pixels at 96 dpi. A width of 0 means hidden:
    // columns 1, 2 and 6 are filled but not seen.
    const int widths[] = { 300, 0, 0, 2000, 1000, 2000, 0 };
    for (int column = 0; column < 7; ++column) {
        m_folder->setColumnWidth(column, Vb::TwipsToPixels(widths[column]));
        m_folder->setColumnHidden(column, widths[column] == 0);
    }
    PickList::appendInBatches(
        m_folder, batch, [this](const Rows &exams) { appendFolderExams(exams); }, first);
}

void frmBorrowedFilmStatus::appendFolderExams(const Rows &exams)
{
    const QIcon marker = FilmLoans::icon(FilmLoans::Status::UnReturned);
    // Batches add to the rows already there: with 20 rows in the grid, a batch of 5 fills rows 20
    // to 24.
    const int start = m_folder->rowCount();
    m_folder->setRowCount(start + int(exams.count()));
    for (int e = 0; e < exams.count(); ++e) {
        const int row = start + e;
        // The procedure's values are read by position here, not by name, so the order of its
        // columns matters. Only an exact "Y" in the sixth marks the exam; null or anything else
        // leaves it unmarked.
        const bool marked = exams.data().at(e).value(5).toString() == QLatin1String("Y");
        auto *mark = new QTableWidgetItem;
        if (marked)
            mark->setIcon(marker);
        m_folder->setItem(row, 0, mark);
        // Values 0 to 4 go one column to the right, because grid column 0 is taken by the icon.
        for (int column = 0; column < 5; ++column)
            m_folder->setItem(
                row, column + 1, new QTableWidgetItem(exams.data().at(e).value(column).toString()));
        m_folder->setItem(row, 6, new QTableWidgetItem(marked ? QStringLiteral("Y") : QString()));
    }
}

bool frmBorrowedFilmStatus::folderShown() const
{
    return m_detailPages->currentIndex() == 1;
}

void frmBorrowedFilmStatus::cmdView_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click View Folder; "));
    m_detailPages->setCurrentIndex(1);
}

void frmBorrowedFilmStatus::cmdBack_Click()
{
    m_detailPages->setCurrentIndex(0);
}

// Hides the details but keeps the page and the loans, so the next double-click brings them back on
// the same page.
void frmBorrowedFilmStatus::cmdClose_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Close Folder; "));
    m_details->hide();
}

// Accepting, rejecting, Esc and the title bar's close button all end here, so the exit is logged
// whichever way the window closes.
void frmBorrowedFilmStatus::done(int result)
{
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Exit Borrowed Films Status; "));
    QDialog::done(result);
}
