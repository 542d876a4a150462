/*
 * Fills a grid with a department's out-patient request slips and prints the chosen slip's request
 * form. Loading the window and changing the search text both rebuild the grid through InitGrid and
 * readSlips, which pulls rows from one stored procedure in batches and hands them to appendRows.
 * The waiting list marks printed slips and a search does not; m_listMarksPrinted remembers which
 * of the two is on screen. cmdPrint_Click gives the report a callback from slipFollow, which
 * updates the database after the page has printed and then repaints the rows through slipPrinted
 * if the window still exists.
 */
#include "frmRequestPrinting.h"

#include "ListGrids.h"

#include "ActivityLog.h"
#include "Departments.h"
#include "Globals.h"
#include "Pickers.h"
#include "RadError.h"
#include "ReportFiles.h"
#include "ReportPrinter.h"
#include "ReportProcedures.h"
#include "ReportState.h"
#include "Rows.h"
#include "ServerDate.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The list's columns from 1: caption, width in twips, alignment, the procedure's column.
struct SlipColumn
{
    const char *caption;
    // A width of 0 hides the column but keeps its text in the grid, which is how the printed mark
    // and the request number stay readable to the code.
    int twips;
    Qt::Alignment align;
    const char16_t *source;
};
const SlipColumn SlipColumns[] = {
    { "Hosp. No.", 900, Qt::AlignCenter, u"Hosp. No." },
    { "Adm. No.", 900, Qt::AlignCenter, u"Adm. No." },
    { "Patient Name", 3500, Qt::AlignLeft | Qt::AlignVCenter, u"Patient Name" },
    { "Revenue ID", 0, Qt::AlignLeft, u"RevenueID" },
    { "Item Code", 0, Qt::AlignLeft, u"Item Code" },
    { "Exam Name", 3500, Qt::AlignLeft | Qt::AlignVCenter, u"Description" },
    { "Qty", 500, Qt::AlignCenter, u"Quantity" },
    { "Amount", 1100, Qt::AlignLeft | Qt::AlignVCenter, u"Amount" },
    { "", 0, Qt::AlignLeft, u"Printed" },
    { "", 0, Qt::AlignLeft, u"Request Num" },
};
// Positions count from 1 because grid column 0 is a hidden blank, so grid column 10 is filled from
// SlipColumns[9]. Moving an entry in the table means changing these constants, and adding one also
// means changing the fixed 10 and 11 in the loops and column counts.
constexpr int PrintedColumn = 9;
constexpr int RequestColumn = 10;
constexpr int IdNumColumn = 2;
constexpr int HospNumColumn = 1;

QColor printedSlipColour()
{
    // The Windows colour value holds its bytes as blue, green, red, so 80 C0 FF there becomes red
    // FF, green C0, blue 80 here. The legend swatch and the painted rows share this function and
    // so keep the same colour.
    return QColor(0xFF, 0xC0, 0x80); // &H0080C0FF
}
} // namespace

frmRequestPrinting::frmRequestPrinting(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRequestPrinting"));
    setWindowTitle(QStringLiteral("Printing of Request"));
    auto *outer = new QVBoxLayout(this);
    auto *search = new QHBoxLayout;
    m_category = new QComboBox;
    m_category->setObjectName(QStringLiteral("cboSearch"));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_search->installEventFilter(this);
    auto *more = new QPushButton(QStringLiteral("..."));
    more->setObjectName(QStringLiteral("cmdSearch"));
    more->setAutoDefault(false);
    search->addWidget(m_category);
    search->addWidget(m_search, 1);
    search->addWidget(more);
    outer->addLayout(search);
    m_grid = new QTableWidget(2, 11);
    m_grid->setObjectName(QStringLiteral("grdRequest"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    outer->addWidget(m_grid, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Legend:")));
    auto *swatch = new QLabel;
    swatch->setFixedSize(24, 12);
    swatch->setStyleSheet(QStringLiteral("background-color: %1").arg(printedSlipColour().name()));
    bottom->addWidget(swatch);
    bottom->addWidget(new QLabel(QStringLiteral("- Printed")));
    m_show = new QCheckBox(QStringLiteral("Show Printed Request"));
    m_show->setObjectName(QStringLiteral("chkShow"));
    bottom->addWidget(m_show);
    bottom->addStretch();
    auto *print = new QPushButton(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("cmdPrint"));
    auto *close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton *b : { print, close }) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    outer->addLayout(bottom);
    connect(m_search, &QLineEdit::textChanged, this, &frmRequestPrinting::txtSearch_Change);
    connect(m_show, &QCheckBox::clicked, this, &frmRequestPrinting::chkShow_Click);
    connect(print, &QPushButton::clicked, this, &frmRequestPrinting::cmdPrint_Click);
    connect(close, &QPushButton::clicked, this, &frmRequestPrinting::cmdClose_Click);
    resize(900, 500);
}

bool frmRequestPrinting::eventFilter(QObject *watched, QEvent *event)
{
    // A typed apostrophe becomes a blank.
    if (watched == m_search && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->text() == QLatin1String("'")) {
        m_search->insert(QStringLiteral(" "));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Serves the opening of the window as well as its refresh after a print or a click on the check
// box. It puts the category back to last name and reloads the unfiltered list, whatever was
// searched before.
void frmRequestPrinting::Form_Load()
{
    const QSignalBlocker quiet(m_category);
    m_category->clear();
    m_category->addItems(
        { QStringLiteral("1 - Last Name"), QStringLiteral("2 - Adm. No."), QStringLiteral("3 - Hosp. No.") });
    m_category->setCurrentIndex(0);
    InitGrid();
    LoadOPDRequests();
}

void frmRequestPrinting::InitGrid()
{
    m_grid->clear();
    m_grid->setRowCount(1);
    m_grid->setColumnCount(11);
    QStringList captions { QString() };
    for (const SlipColumn &col : SlipColumns)
        captions << QLatin1String(col.caption);
    m_grid->setHorizontalHeaderLabels(captions);
    m_grid->setColumnHidden(0, true);
    for (int c = 1; c <= 10; ++c) {
        const SlipColumn &col = SlipColumns[c - 1];
        // Widths convert at 15 twips to the pixel: 900 gives 60, and 3500 gives 233 by integer
        // division.
        m_grid->setColumnHidden(c, col.twips == 0);
        if (col.twips > 0)
            m_grid->setColumnWidth(c, col.twips / 15);
    }
    ListGrids::widenToHeadings(m_grid);
}

void frmRequestPrinting::appendRows(const Rows &rows, bool markPrinted)
{
    m_grid->setUpdatesEnabled(false);
    // New slips go below the present ones: with 50 rows in the grid and 20 arriving, the grid
    // grows to 70 and the batch fills rows 50 to 69.
    const int first = m_grid->rowCount();
    m_grid->setRowCount(first + int(rows.count()));
    for (int i = 0; i < rows.count(); ++i) {
        const int r = first + i;
        for (int c = 1; c <= 10; ++c) {
            const SlipColumn &col = SlipColumns[c - 1];
            auto *item = new QTableWidgetItem(rows.text(i, col.source));
            item->setTextAlignment(col.align);
            m_grid->setItem(r, c, item);
        }
        // Only an exact "Y" is printed.
        if (markPrinted && rows.text(i, u"Printed") == QLatin1String("Y"))
            showPrinted(r);
        else
            m_grid->setRowHidden(r, false);
    }
    m_grid->setUpdatesEnabled(true);
}

void frmRequestPrinting::showPrinted(int row)
{
    m_grid->setRowHidden(row, !m_showPrinted);
    // The ten cells must exist before this runs, because item() gives null for an unfilled cell;
    // appendRows sets them before it calls here.
    for (int c = 1; c <= 10; ++c)
        m_grid->item(row, c)->setBackground(printedSlipColour());
}

void frmRequestPrinting::slipPrinted(const QString &idNum, const QString &requestNum)
{
    if (!m_listMarksPrinted)
        return;
    // The loop does not stop at the first match, since more than one row may carry the same
    // request. The admission number has to agree as well as the request number.
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QTableWidgetItem *request = m_grid->item(r, RequestColumn);
        const QTableWidgetItem *id = m_grid->item(r, IdNumColumn);
        if (request && id && request->text() == requestNum && id->text() == idNum) {
            m_grid->item(r, PrintedColumn)->setText(QStringLiteral("Y"));
            showPrinted(r);
        }
    }
}

void frmRequestPrinting::readSlips(const QStringList &arguments, bool markPrinted)
{
    m_listMarksPrinted = markPrinted;
    const auto procedure
        = PickList::procedureBatches(QStringLiteral("RADIOLOGY..spRadio_OPDRequestPrinting"), arguments);
    // The printed slips a list hides take no room: a batch reads on until it shows a batch's worth
    // of slips or the list ends, so that there is always something to scroll to the next.
    const bool hiding = markPrinted && !m_showPrinted;
    // Without hiding, every row counts as shown, so a full batch meets the target at once and the
    // loop below makes no further call.
    const auto shownOf = [hiding](const Rows &rows) {
        int shown = 0;
        for (int r = 0; r < rows.count(); ++r)
            shown += hiding && rows.text(r, u"Printed") == QLatin1String("Y") ? 0 : 1;
        return shown;
    };
    const auto batch = [procedure, shownOf](int offset) {
        Rows rows = procedure(offset);
        Rows next = rows;
        // A batch shorter than BatchRows means the procedure has no more rows. If the first full
        // batch holds nothing but hidden slips, shown is 0, so the next one is read and joined to
        // it, and so on until enough visible rows are gathered. The offset counts hidden rows too,
        // or the same slips would be read twice.
        for (int shown = shownOf(rows); next.count() >= PickList::BatchRows && shown < PickList::BatchRows;
             shown += shownOf(next)) {
            next = procedure(offset + int(rows.count()));
            for (const QVariantList &row : next.data())
                rows.append(row);
        }
        return rows;
    };
    // The first batch is fetched before the grid is touched. If the query fails or brings nothing,
    // the single blank row left by InitGrid stays; otherwise that row is removed before the slips
    // go in.
    const Rows first = batch(0);
    if (!first.isEmpty())
        m_grid->setRowCount(0);
    PickList::appendInBatches(
        m_grid, batch, [this, markPrinted](const Rows &rows) { appendRows(rows, markPrinted); }, first);
}

void frmRequestPrinting::LoadOPDRequests()
{
    try {
        readSlips({ QStringLiteral("0"), G().gRevenueID.trimmed(), QString() }, true);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

void frmRequestPrinting::txtSearch_Change()
{
    const QString text = m_category->currentText();
    if (text.isEmpty()) {
        Ui::MsgBox(chooseCategoryText(), Ui::Information, QStringLiteral("ERROR"));
        return;
    }
    // The procedure is sent the digit that opens the caption, so "2 - Adm. No." sends "2"; the
    // captions in Form_Load and the digits tested here must change together.
    const QChar first = text.at(0);
    const QString category = first == u'1' || first == u'2' || first == u'3' ? QString(first) : QString();
    InitGrid();
    try {
        // Passing false leaves a search's rows unpainted and visible, whether printed or not.
        readSlips({ category, G().gRevenueID.trimmed(), m_search->text().trimmed() }, false);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

void frmRequestPrinting::chkShow_Click()
{
    m_showPrinted = m_show->isChecked();
    Form_Load();
}

// A slip counts as printed only once its page printed: the mark follows the page, whether or not
// this window is still open, and a slip whose page did not print keeps waiting.
ReportPrinter::Follow frmRequestPrinting::slipFollow(
    const QString &idNum, const QString &requestNum, const QString &hospNum)
{
    ReportPrinter::Follow follow;
    follow.of = ReportPrinter::ofRequest(requestNum, hospNum);
    follow.unprinted = QStringLiteral(" The request keeps waiting in the list of requests to print.");
    follow.held = QStringLiteral(" The request is marked printed once its page has printed.");
    if (requestNum.isEmpty())
        return follow;
    follow.marked = QStringLiteral("its request slip");
    // The callback can run after the window is gone; QPointer is null then, and the database is
    // still updated.
    const QPointer<frmRequestPrinting> window(this);
    // The numbers and the department are copied now, so a change of department between preview and
    // printing cannot turn the UPDATE to another department's slips.
    follow.printed = [window, idNum, requestNum, hospNum, revenueId = G().gRevenueID.trimmed()](
                         const ReportPrinter::PrintingLogIn &by) {
        try {
            ReportPrinter::markInShortUnit(by.connection, [&] {
                by.connection.execute(
                    QStringLiteral(
                        "UPDATE PATIENT_DATA.tbOPDCommunicationFile SET Printed = 'Y' WHERE IdNum = ? "
                        "AND RequestNum = ? AND RevenueID = ?"),
                    { idNum, requestNum, revenueId });
            });
        } catch (const RadError &e) {
            by.tell(QStringLiteral(
                        "The request slip of request %1, hospital number %2 was printed, but it was not "
                        "marked printed: it stays in the list of requests to print.\n\nWhat "
                        "stopped the mark: %3")
                        .arg(requestNum.trimmed(), hospNum.trimmed(), ReportPrinter::whatStoppedTheMark(e)),
                Ui::Exclamation);
            return;
        }
        // The list as the user left it, the slip shown printed.
        if (window)
            window->slipPrinted(idNum, requestNum);
    };
    return follow;
}

void frmRequestPrinting::cmdPrint_Click()
{
    const Globals &g = G();
    // With no row selected currentRow() is -1 and the first row is taken. In an empty list that
    // row has no cells, so cell() gives empty strings and slipFollow returns without a callback to
    // mark anything.
    const int row = std::max(0, m_grid->currentRow());
    const auto cell = [this, row](int column) {
        const QTableWidgetItem *item = m_grid->item(row, column);
        return item ? item->text() : QString();
    };
    const QString requestNum = cell(RequestColumn);
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Click Print Request Form; "));
    try {
        ModFunc::OpenReport(ReportFiles::templatePath(QStringLiteral("OPDRequestPrinting.rpt")),
            QStringLiteral("RADIOLOGY"),
            { g.gCompanyName, g.gCompanyAddress, g.gCompanyLine3, g.gRevenueID, requestNum,
                ActivityLog::ActingEmployee(), StoredProcs::GetServerDate(), g.gCurrentChargeSlipNum });
        ModFunc::ShowReport(false, QStringLiteral("Radiology Request Form"), false, 1, QString(), QString(),
            QString(), QString(), QString(), QString(), QString(),
            slipFollow(cell(IdNumColumn), requestNum, cell(HospNumColumn)));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
    Form_Load();
}

void frmRequestPrinting::cmdClose_Click()
{
    // The flag and the box are both cleared by hand: setChecked does not emit clicked, so
    // chkShow_Click does not run and the list is not reloaded on closing. If the window is shown
    // again, printed slips start hidden.
    m_showPrinted = false;
    m_show->setChecked(false);
    reject();
}
